// The generator's part that runs in the page, in a Worker: the grass and road pictures, the largest
// files of the asset folder and the least compressible (their grain is noise), made while the program
// downloads instead of being downloaded. Each file goes to the page as {path, bytes}, the same bytes
// the native generator writes; then {done: true}.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "assets/asset_files.h"
#include "town_textures.h"

namespace {

EM_JS(void, postFile, (const char* path, const uint8_t* bytes, int size), {
    const copy = HEAPU8.slice(bytes, bytes + size);
    postMessage({path : UTF8ToString(path), bytes : copy}, [copy.buffer]);
});

EM_JS(void, postDone, (), { postMessage({done : true}); });

void post(PictureAsset id, const Image& image) {
    const std::vector<uint8_t> bytes = encodeBmp(image);
    postFile(PICTURE_FILES[id].path, bytes.data(), int(bytes.size()));
}

}  // namespace

int main() {
    post(PICTURE_GRASS, makeGrassImage());
    post(PICTURE_ROAD, makeRoadImage());
    postDone();
    return 0;
}
