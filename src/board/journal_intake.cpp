// The checks a journal passes before it waits for a replay; the replay itself loads it in full.
#include "board/journal_intake.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>
#include <new>
#include <stdexcept>

namespace {
// The magics of the journal layouts the game has written: ZVJOURN and a digit.
constexpr char MAGIC_STEM[] = "ZVJOURN";
constexpr size_t MAGIC_SIZE = 8;

Intake refuse(int status, std::string reason) {
    Intake in;
    in.status = status;
    in.reason = std::move(reason);
    return in;
}

uint32_t littleU32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}
}  // namespace

bool inflateCapped(const std::string& input, size_t cap, std::string* out, bool* overCap) {
    *overCap = false;
    z_stream z = {};
    if (inflateInit2(&z, 15 + 32) != Z_OK) return false;  // 32: gzip or zlib, by the header
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = uInt(input.size());
    char chunk[1 << 16];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const size_t got = sizeof chunk - z.avail_out;
        if (out->size() + got > cap) {
            *overCap = true;
            break;
        }
        out->append(chunk, got);
        if (status == Z_OK && got == 0 && z.avail_in == 0) break;  // cut short
    }
    inflateEnd(&z);
    return status == Z_STREAM_END && !*overCap;
}

std::string gzipBytes(const std::string& bytes, int level) {
    z_stream z = {};
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    std::string out(deflateBound(&z, uLong(bytes.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // The buffer holds the bound, so anything but the stream's end is a fault of zlib's own.
    if (status != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    return out;
}

Intake takeJournal(std::string body, const IntakeLimits& limits) {
    if (body.size() >= 2 && uint8_t(body[0]) == 0x1f && uint8_t(body[1]) == 0x8b) {
        std::string inflated;
        bool overCap = false;
        if (!inflateCapped(body, limits.maxJournalBytes, &inflated, &overCap))
            return overCap ? refuse(413, "the journal inflates to more than " +
                                             std::to_string(limits.maxJournalBytes >> 20) + " MiB")
                           : refuse(400, "the gzip body is damaged or cut short");
        body.swap(inflated);
    }
    if (body.size() > limits.maxJournalBytes)
        return refuse(413,
                      "the journal is larger than " + std::to_string(limits.maxJournalBytes >> 20) + " MiB");
    if (body.size() < MAGIC_SIZE + 4 || std::memcmp(body.data(), MAGIC_STEM, MAGIC_SIZE - 1) != 0 ||
        body[MAGIC_SIZE - 1] < '0' || body[MAGIC_SIZE - 1] > '9')
        return refuse(400, "the body is not a journal the game writes");
    // The whole-file layouts the board knows count their frames in the header; any other is counted by
    // its replay, which stops at the same cap.
    const char layout = body[MAGIC_SIZE - 1];
    const bool counted = layout == '2' || layout == '3' || layout == '5' || layout == '7';
    if (counted && littleU32(body, MAGIC_SIZE) > limits.maxFrames)
        return refuse(413, "the journal has " + std::to_string(littleU32(body, MAGIC_SIZE)) +
                               " frames; a replay plays at most " + std::to_string(limits.maxFrames));
    Intake in;
    in.ok = true;
    in.hash = sha256Hex(body);
    in.journal = std::move(body);
    return in;
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char HEX[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += HEX[digest[i] >> 4];
        hex += HEX[digest[i] & 15];
    }
    return hex;
}
