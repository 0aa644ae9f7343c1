// The one whole-file reader: opened without blocking, checked to be a regular file under the cap, then read.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace {

// Reads until `size` bytes are in or the file ends; false on a read error.
bool readAll(int fd, uint8_t* data, size_t size, size_t* got) {
    *got = 0;
    while (*got < size) {
        const ssize_t n = read(fd, data + *got, size - *got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        *got += size_t(n);
    }
    return true;
}

WholeFileResult readOpenFile(int fd, std::vector<uint8_t>* bytes) {
    struct stat info;
    if (fstat(fd, &info) != 0) return WHOLE_FILE_UNREADABLE;
    if (uint64_t(info.st_size) > WHOLE_FILE_MAX_BYTES)
        return WHOLE_FILE_TOO_LARGE;  // grown since it was opened
    try {
        // One byte more than the size said, so that a file still growing past the cap is seen.
        bytes->resize(size_t(info.st_size) + 1);
    } catch (const std::bad_alloc&) {
        return WHOLE_FILE_OUT_OF_MEMORY;
    }
    size_t got = 0;
    if (!readAll(fd, bytes->data(), bytes->size(), &got)) return WHOLE_FILE_UNREADABLE;
    if (got > size_t(info.st_size)) {
        // It grew while being read: take the rest too, as long as it stays under the cap.
        if (got > WHOLE_FILE_MAX_BYTES) return WHOLE_FILE_TOO_LARGE;
        uint8_t chunk[65536];
        size_t more = 0;
        do {
            if (!readAll(fd, chunk, sizeof chunk, &more)) return WHOLE_FILE_UNREADABLE;
            if (got + more > WHOLE_FILE_MAX_BYTES) return WHOLE_FILE_TOO_LARGE;
            try {
                bytes->insert(bytes->end(), chunk, chunk + more);
            } catch (const std::bad_alloc&) {
                return WHOLE_FILE_OUT_OF_MEMORY;
            }
            got += more;
        } while (more == sizeof chunk);
    }
    bytes->resize(got);
    return WHOLE_FILE_OK;
}

}  // namespace

int openRegularFile(const char* path, WholeFileResult* why) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that never comes.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    *why = WHOLE_FILE_UNREADABLE;
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        *why = uint64_t(info.st_size) > WHOLE_FILE_MAX_BYTES ? WHOLE_FILE_TOO_LARGE : WHOLE_FILE_OK;
        const int flags = fcntl(fd, F_GETFL);
        if (*why == WHOLE_FILE_OK && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
            *why = WHOLE_FILE_UNREADABLE;
    }
    if (*why == WHOLE_FILE_OK) return fd;
    close(fd);
    return -1;
}

WholeFileResult readWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    bytes->clear();
    WholeFileResult result;
    const int fd = openRegularFile(path, &result);
    if (fd < 0) return result;
    result = readOpenFile(fd, bytes);
    close(fd);
    if (result != WHOLE_FILE_OK) {
        bytes->clear();
        bytes->shrink_to_fit();
    }
    return result;
}
