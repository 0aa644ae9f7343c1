// The player's files and the whole-file reader on Windows. Paths are narrow strings in the system's
// code page, as the C library takes them; a folder whose name does not fit that code page is reached
// by its short name.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// clang-format off
#include <shlobj.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/user_files.h"
#include "platform/whole_file.h"

namespace {

// `wide` in the system's code page; empty when some character has no place in it.
std::string narrowFromWide(const std::wstring& wide) {
    if (wide.empty()) return "";
    BOOL lossy = FALSE;
    const int size =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy) return "";
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, &narrow[0], size, nullptr, &lossy);
    narrow.resize(size_t(size) - 1);
    return lossy ? "" : narrow;
}

// %APPDATA%: the variable when it names a place (a replay points it at a scratch folder), else the shell's.
std::wstring applicationDataFolder() {
    const wchar_t* variable = _wgetenv(L"APPDATA");
    if (variable && variable[0]) return variable;
    wchar_t folder[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return L"";
    return folder;
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Opens `path` for reading if it is a file on a disk (not a folder, a pipe or a device).
HANDLE openDiskFile(const char* path, WholeFileResult* why) {
    *why = WHOLE_FILE_UNREADABLE;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    if (uint64_t(size.QuadPart) > WHOLE_FILE_MAX_BYTES) {
        *why = WHOLE_FILE_TOO_LARGE;
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    *why = WHOLE_FILE_OK;
    return file;
}

}  // namespace

std::string userSettingsPath() {
    const std::wstring appData = applicationDataFolder();
    if (appData.empty()) return "";
    const std::wstring folder = appData + L"\\Zarvola";
    std::string narrow = narrowFromWide(folder);
    if (narrow.empty()) {
        // The short name needs the folder to be there; a Turkish user name on an English system, say.
        CreateDirectoryW(folder.c_str(), nullptr);
        wchar_t shortName[MAX_PATH];
        const DWORD length = GetShortPathNameW(folder.c_str(), shortName, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return "";
        narrow = narrowFromWide(shortName);
        if (narrow.empty()) return "";
    }
    return narrow + "\\settings.ini";
}

bool makeFoldersFor(const std::string& path) {
    // The drive ("C:\") or the share ("\\server\share\") is there or nothing is.
    size_t start = 1;
    if (path.size() >= 2 && path[1] == ':') {
        start = 3;
    } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        start = 2;
        for (int part = 0; part < 2 && start != std::string::npos; ++part) {
            start = path.find_first_of("/\\", start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos) return false;
    }
    for (size_t slash = path.find_first_of("/\\", start); slash != std::string::npos;
         slash = path.find_first_of("/\\", slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

bool replaceFile(const std::string& path, const void* data, size_t size) {
    const std::string temporary = path + ".new";
    // A crash's leftover goes; the new file is then made by this call or not at all.
    DeleteFileA(temporary.c_str());
    HANDLE file =
        CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    bool written = true;
    while (written && size > 0) {
        DWORD done = 0;
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : DWORD(size);
        written = WriteFile(file, bytes, chunk, &done, nullptr) && done > 0;
        bytes += done;
        size -= done;
    }
    written = written && FlushFileBuffers(file);
    written = CloseHandle(file) && written;
    // The rename replaces the old file in one step and is itself written through to the disk.
    if (!written ||
        !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

WholeFileResult readWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    bytes->clear();
    WholeFileResult result;
    HANDLE file = openDiskFile(path, &result);
    if (file == INVALID_HANDLE_VALUE) return result;
    // Read to the end whatever the size said, so a file still growing past the cap is seen.
    std::vector<uint8_t> read;
    uint8_t chunk[65536];
    for (;;) {
        DWORD done = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &done, nullptr)) {
            result = WHOLE_FILE_UNREADABLE;
            break;
        }
        if (done == 0) break;
        if (read.size() + done > WHOLE_FILE_MAX_BYTES) {
            result = WHOLE_FILE_TOO_LARGE;
            break;
        }
        try {
            read.insert(read.end(), chunk, chunk + done);
        } catch (const std::bad_alloc&) {
            result = WHOLE_FILE_OUT_OF_MEMORY;
            break;
        }
    }
    CloseHandle(file);
    if (result == WHOLE_FILE_OK) bytes->swap(read);
    return result;
}

int openRegularFile(const char* path, WholeFileResult* why) {
    HANDLE file = openDiskFile(path, why);
    if (file == INVALID_HANDLE_VALUE) return -1;
    const int fd = _open_osfhandle(intptr_t(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        *why = WHOLE_FILE_UNREADABLE;
    }
    return fd;
}
