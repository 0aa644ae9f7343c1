// Where the game's pointer starts: the desktop position of the system pointer turned into picture
// pixels through the window's place, its size and the bars around the scaled picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/common/sdl_display.h"

TEST(PointerStart, DesktopPointTurnsIntoPicturePixelsOnAnyWindowSize) {
    ASSERT_TRUE(sdlCreateWindow("pointer", 1024, 768, false)) << SDL_GetError();
    ASSERT_TRUE(sdlCreateContext(24, 32, false)) << SDL_GetError();
    struct Row {
        int x, y, width, height;  // the window on the desktop
        int desktopX, desktopY;
        int32_t pictureX, pictureY;
    };
    const Row rows[] = {
        {0, 0, 1920, 1080, 960, 540, 512, 384},     // the centre of a wide desktop: bars left and right
        {0, 0, 1920, 1080, 240, 0, 0, 0},           // the picture's top-left corner, past the left bar
        {0, 0, 1920, 1080, 1679, 1079, 1023, 767},  // its last pixel
        {0, 0, 1920, 1080, 100, 540, -100, 384},    // on the bar: left of the picture
        {448, 156, 1024, 768, 960, 540, 512, 384},  // a window of the picture's own size
        {448, 156, 1024, 768, 448, 156, 0, 0},
        {10, 20, 800, 800, 410, 420, 512, 384},  // a tall window: bars above and below
        {10, 20, 800, 800, 10, 120, 0, 0},
        {0, 0, 2048, 1536, 1024, 768, 512, 384},  // twice the picture
        {0, 0, 2048, 1536, 2047, 1535, 1023, 767},
        {100, 50, 1280, 1024, 100 + 640, 50 + 512, 512, 384},
    };
    for (const Row& row : rows) {
        SDL_SetWindowSize(sdlDisplay.window, row.width, row.height);
        SDL_SetWindowPosition(sdlDisplay.window, row.x, row.y);
        int32_t x = 0, y = 0;
        sdlDesktopToSurface(row.desktopX, row.desktopY, &x, &y);
        EXPECT_EQ(x, row.pictureX) << row.width << "x" << row.height << " at " << row.desktopX << ","
                                   << row.desktopY;
        EXPECT_EQ(y, row.pictureY) << row.width << "x" << row.height << " at " << row.desktopX << ","
                                   << row.desktopY;
    }
    sdlDestroy();
}
