// Fuzz target for the BMP decoder: the bytes entry point and the file loader with its one message box.
#include <cstring>
#include <string>
#include <vector>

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

// Pictures the header declares between one and sixteen million pixels run the same code as small ones
// but each costs a large allocation and fill; the fuzzer would chase them and slow to a crawl. Areas
// past the decoder's limit stay in, as the limit check itself must be fuzzed.
bool slowButNothingNew(const uint8_t* data, size_t size) {
    size_t base = size >= 2 && data[0] == 'B' && data[1] == 'M' ? 14 : 0;
    if (size < base + 12) return false;
    uint32_t infoSize = readU32(data + base);
    int64_t width, height;
    if (infoSize == 12) {
        width = data[base + 4] | data[base + 5] << 8, height = data[base + 6] | data[base + 7] << 8;
    } else {
        width = readI32(data + base + 4), height = readI32(data + base + 8);
    }
    int64_t area = (width < 0 ? -width : width) * (height < 0 ? -height : height);
    return area > (int64_t(1) << 20) && area <= BMP_MAX_PIXELS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    removeScratchAtExit();
    if (slowButNothingNew(data, size)) return -1;  // -1: libFuzzer keeps it out of the corpus
    ImageRecord image;
    image.width = 7;  // stale contents must not survive a failed decode
    image.pixels.assign(12, 1);
    BmpResult result = decodeBmp(data, size, &image);
    checkShape(result, image);

    // Bytes after a whole picture are never read: with junk appended it decodes to the same picture.
    if (result == BMP_OK) {
        std::vector<uint8_t> longer(data, data + size);
        longer.insert(longer.end(), {0x00, 0x01, 0xFF, 0x02, 0x00, 0x00, 0x00});
        ImageRecord again;
        FUZZ_CHECK(decodeBmp(longer.data(), longer.size(), &again) == BMP_OK);
        FUZZ_CHECK(again.width == image.width && again.height == image.height &&
                   again.pixels == image.pixels);
    }

    // The loader reads the same bytes from a file and must agree, raising exactly one box on failure.
    scriptClearMessages();
    ImageRecord loaded;
    const std::string path = writeScratch(data, size);
    bool ok = loadBmpImage(path.c_str(), &loaded);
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
        const char* expected = result == BMP_UNKNOWN_FORMAT  ? "Unknown DIB file format."
                               : result == BMP_OUT_OF_MEMORY ? "Out of memory."
                                                             : "Image file conversion error.";
        // The message, then the file it came from on a line of its own.
        FUZZ_CHECK(box.text == expected + std::string("\n") + path);
    }
    scriptClearMessages();
    return 0;
}
