// Packs the desktop icon's PNG drawings into one Windows .ico: 32-bit pictures with their transparency
// mask for the small sizes every Windows version shows, the PNG itself for 256 pixels.
// Usage: zarvola_ico <out.ico> <icon.png> [<icon.png> ...]   (square, 16 to 256 pixels, smallest first)
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Picture {
    int size = 0;
    Bytes rgba;  // straight alpha, top row first
    Bytes file;  // the PNG's own bytes
};

void put16(Bytes* b, uint32_t v) {
    b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8));
}
void put32(Bytes* b, uint32_t v) {
    put16(b, v & 0xFFFF), put16(b, v >> 16);
}

bool readPicture(const char* path, Picture* out) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out->file.insert(out->file.end(), chunk, chunk + got);
    std::fclose(file);

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, out->file.data(), out->file.size())) return false;
    image.format = PNG_FORMAT_RGBA;
    out->rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) return false;
    if (image.width != image.height || image.width < 16 || image.width > 256) return false;
    out->size = int(image.width);
    return true;
}

// A device-independent bitmap as an icon holds it: the header with twice the height (picture and mask),
// blue-green-red-alpha rows bottom first, then the one-bit mask, set where the picture is transparent.
Bytes iconBitmap(const Picture& p) {
    const uint32_t size = uint32_t(p.size);
    const uint32_t maskStride = (size + 31) / 32 * 4;
    Bytes b;
    put32(&b, 40), put32(&b, size), put32(&b, size * 2), put16(&b, 1), put16(&b, 32), put32(&b, 0);
    put32(&b, size * size * 4 + maskStride * size), put32(&b, 0), put32(&b, 0), put32(&b, 0), put32(&b, 0);
    for (uint32_t row = size; row-- > 0;) {
        for (uint32_t x = 0; x < size; ++x) {
            const uint8_t* px = &p.rgba[(row * size + x) * 4];
            b.push_back(px[2]), b.push_back(px[1]), b.push_back(px[0]), b.push_back(px[3]);
        }
    }
    for (uint32_t row = size; row-- > 0;) {
        Bytes mask(maskStride, 0);
        for (uint32_t x = 0; x < size; ++x)
            if (p.rgba[(row * size + x) * 4 + 3] == 0) mask[x / 8] |= uint8_t(0x80 >> (x % 8));
        b.insert(b.end(), mask.begin(), mask.end());
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <out.ico> <icon.png> [<icon.png> ...]\n", argv[0]);
        return 2;
    }
    std::vector<Bytes> images;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        Picture p;
        if (!readPicture(argv[i], &p)) {
            std::fprintf(stderr, "%s: %s is not a square RGBA PNG of 16 to 256 pixels\n", argv[0], argv[i]);
            return 1;
        }
        // Windows reads a PNG only at 256 pixels; the smaller ones stay bitmaps for every version.
        images.push_back(p.size == 256 ? p.file : iconBitmap(p));
        sizes.push_back(p.size);
    }
    Bytes out;
    put16(&out, 0), put16(&out, 1), put16(&out, uint32_t(images.size()));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const uint8_t side = uint8_t(sizes[i] == 256 ? 0 : sizes[i]);  // 0 stands for 256
        out.push_back(side), out.push_back(side), out.push_back(0), out.push_back(0);
        put16(&out, 1), put16(&out, 32), put32(&out, uint32_t(images[i].size())), put32(&out, offset);
        offset += uint32_t(images[i].size());
    }
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());

    FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
