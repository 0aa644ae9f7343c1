// Fuzz target for the BMP decoder: the bytes entry point and the file loader with its one message box.
#include <cstring>

#include "assets/bmp_decoder.h"
#include "fuzz_support.h"
#include "platform/script.h"

namespace {

void checkShape(BmpResult result, const ImageRecord& image) {
    if (result == BMP_OK) {
        FUZZ_CHECK(image.width > 0 && image.height > 0);
        FUZZ_CHECK(int64_t(image.width) * image.height <= BMP_MAX_PIXELS);
        FUZZ_CHECK(image.pixels.size() == size_t(image.width) * size_t(image.height) * 3);
    } else {
        // A failure hands over nothing.
        FUZZ_CHECK(image.width == 0 && image.height == 0 && image.pixels.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    removeScratchAtExit();
    ImageRecord image;
    image.width = 7;  // stale contents must not survive a failed decode
    image.pixels.assign(12, 1);
    BmpResult result = decodeBmp(data, size, &image);
    checkShape(result, image);

    // The loader reads the same bytes from a file and must agree, raising exactly one box on failure.
    scriptClearMessages();
    ImageRecord loaded;
    bool ok = loadBmpImage(writeScratch(data, size), &loaded);
    FUZZ_CHECK(ok == (result == BMP_OK));
    checkShape(ok ? BMP_OK : BMP_CONVERSION_ERROR, loaded);
    if (ok) {
        FUZZ_CHECK(loaded.width == image.width && loaded.height == image.height);
        FUZZ_CHECK(loaded.pixels == image.pixels);
        FUZZ_CHECK(scriptMessages().empty());
    } else {
        FUZZ_CHECK(scriptMessages().size() == 1);
        const RecordedMessage& box = scriptMessages()[0];
        FUZZ_CHECK(box.caption == "Error");
        const char* expected = result == BMP_UNKNOWN_FORMAT ? "Unknown DIB file format."
                               : result == BMP_OUT_OF_MEMORY ? "Out of memory."
                                                             : "Image file conversion error.";
        FUZZ_CHECK(box.text == expected);
    }
    scriptClearMessages();
    return 0;
}
