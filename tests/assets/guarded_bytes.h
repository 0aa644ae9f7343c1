// Test helper: a copy of some bytes that ends right at an unreadable page, so a read past the end faults.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstring>
#include <vector>

// Puts a copy of the given bytes at the very end of readable memory, directly followed by one page
// with all access removed, so a parser that reads even one byte past the end faults at once
// instead of quietly reading whatever lies next to it.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<uint8_t>& bytes) {
#ifdef _WIN32
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        pageSize = info.dwPageSize;
        // Rounds the size up to whole pages and adds one more data page. With 4096-byte pages and
        // 10 bytes this gives (10 + 4095) / 4096 + 1 = 2 data pages, and a third page is mapped as
        // the guard. Zero bytes gives one data page.
        dataPages = (bytes.size() + pageSize - 1) / pageSize + 1;
        base = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, (dataPages + 1) * pageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(base + dataPages * pageSize, pageSize, PAGE_NOACCESS, &old);
#else
        pageSize = size_t(sysconf(_SC_PAGESIZE));
        dataPages = (bytes.size() + pageSize - 1) / pageSize + 1;
        base = static_cast<uint8_t*>(mmap(nullptr, (dataPages + 1) * pageSize, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base + dataPages * pageSize, pageSize, PROT_NONE);
#endif
        // Ends the copy exactly at the guard page. With an empty vector, start equals the guard
        // page's address.
        start = base + dataPages * pageSize - bytes.size();
        if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
    }
#ifdef _WIN32
    ~GuardedBytes() {
        VirtualFree(base, 0, MEM_RELEASE);
    }
#else
    ~GuardedBytes() {
        munmap(base, (dataPages + 1) * pageSize);
    }
#endif
    // Each object owns its mapping and releases it in the destructor, so a copy would release the
    // same pages twice.
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    const uint8_t* data() const {
        return start;
    }

private:
    size_t pageSize, dataPages;
    uint8_t* base;
    uint8_t* start;
};
