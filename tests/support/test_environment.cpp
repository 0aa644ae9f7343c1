// Every test process draws off screen, plays to the dummy audio driver and knows where its data lives,
// unless the caller chose otherwise.
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ZARVOLA_TEST_DATA", ZARVOLA_TEST_DATA_DIR, 0);
        setenv("ZARVOLA_ASSETS", ZARVOLA_ASSETS_DIR, 0);
    }
};
const TestEnvironment environment;
}  // namespace
