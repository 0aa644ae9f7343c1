// gzip through zlib's deflate, fed from the file a block at a time.
#include "platform/gzip_file.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

// On any failure out ends empty and why holds the reason; the file is read and deflated in 64 KiB
// blocks.
bool gzipFile(const std::string& path, uint64_t maxBytes, std::string* out, std::string* why) {
    out->clear();
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        *why = "it cannot be opened";
        return false;
    }
    z_stream z = {};
    // 15 bits of window, plus 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        std::fclose(in);
        *why = "zlib could not start";
        return false;
    }
    std::vector<unsigned char> block(1 << 16), packed(1 << 16);
    uint64_t total = 0;
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const size_t got = std::fread(block.data(), 1, block.size(), in);
        total += got;
        if (std::ferror(in)) {
            *why = "it could not be read";
            ok = false;
            break;
        }
        // total counts every byte read so far, so a file of exactly maxBytes passes; the message
        // rounds down to whole MiB, e.g. 8388608 gives 8.
        if (total > maxBytes) {
            *why = "it is larger than " + std::to_string(maxBytes >> 20) + " MiB";
            ok = false;
            break;
        }
        // Finishes only after fread meets end of file: a file of exactly 65536 bytes reads a full
        // block, then an empty one that closes the stream.
        flush = std::feof(in) ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = block.data();
        z.avail_in = uInt(got);
        // A completely filled output block means deflate may hold more, so it runs again.
        do {
            z.next_out = packed.data();
            z.avail_out = uInt(packed.size());
            if (deflate(&z, flush) == Z_STREAM_ERROR) {
                *why = "zlib failed";
                ok = false;
                break;
            }
            out->append(reinterpret_cast<const char*>(packed.data()), packed.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::fclose(in);
    if (!ok) out->clear();
    return ok;
}
