// The player's files and the whole-file reader on Windows. Paths are narrow strings in the system's
// code page, as the C library takes them; a folder whose name does not fit that code page is reached
// by its short name.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// clang-format off
#include <shlobj.h>
// clang-format on

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

// A full path: on a drive (C:\...) or a share (\\server\...).
bool isAbsolute(const wchar_t* path) {
    const bool separator0 = path[0] == L'\\' || path[0] == L'/';
    const bool separator1 = path[0] && (path[1] == L'\\' || path[1] == L'/');
    const bool drive = path[0] && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    return drive || (separator0 && separator1);
}

// %APPDATA% (or %LOCALAPPDATA%, `folderId` the shell's number for it): the variable when it names a full
// path (a replay points it at a scratch folder), else the shell's. A relative one would put the player's
// files wherever the game happens to be started.
std::wstring applicationDataFolder(const wchar_t* name = L"APPDATA", int folderId = CSIDL_APPDATA) {
    const wchar_t* variable = _wgetenv(name);
    if (variable && isAbsolute(variable)) return variable;
    wchar_t folder[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, folder))) return L"";
    return folder;
}

// The folder's name as the C library takes it: in the system's code page, or else the short name of the
// folder that is there already (a Turkish user name on an English system, say); empty when neither works.
std::string narrowFolder(const std::wstring& folder) {
    if (folder.empty()) return "";
    std::string narrow = narrowFromWide(folder);
    if (!narrow.empty()) return narrow;
    wchar_t shortName[MAX_PATH];
    const DWORD length = GetShortPathNameW(folder.c_str(), shortName, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "";
    return narrowFromWide(shortName);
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
    // The game's own folder below it has a plain name and is made only when the file is written.
    const std::string folder = narrowFolder(applicationDataFolder());
    return folder.empty() ? "" : folder + "\\Zarvola\\settings.ini";
}

std::string userDataFolder() {
    const std::string folder = narrowFolder(applicationDataFolder(L"LOCALAPPDATA", CSIDL_LOCAL_APPDATA));
    return folder.empty() ? "" : folder + "\\Zarvola";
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

namespace {

// Makes a file of this call's own beside `path`, or returns INVALID_HANDLE_VALUE; its name goes to
// `temporary`. CREATE_NEW never opens what is there already, so a second game saving at the same time
// gets a name of its own.
HANDLE createTemporaryBeside(const std::string& path, std::string* temporary) {
    static volatile LONG saves = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".new-%lu-%lu-%lu",
                      static_cast<unsigned long>(GetCurrentProcessId()),
                      static_cast<unsigned long>(InterlockedIncrement(&saves)),
                      static_cast<unsigned long>(GetTickCount()));
        *temporary = path + suffix;
        HANDLE file = CreateFileA(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

std::string whyNoSettingsPath() {
    return "%APPDATA% names no folder this game can reach";
}

bool replaceFile(const std::string& path, const void* data, size_t size, std::string* why) {
    std::string unused;
    if (!why) why = &unused;
    // A folder (or a junction, or a link to anything) at the name is not ours to replace.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT))) {
        *why = path + " is not a regular file";
        return false;
    }
    std::string temporary;
    HANDLE file = createTemporaryBeside(path, &temporary);
    if (file == INVALID_HANDLE_VALUE) {
        *why = "making a file beside it: Windows error " + std::to_string(GetLastError());
        return false;
    }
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
        *why = "writing: Windows error " + std::to_string(GetLastError());
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

void removeStaleTemporaries(const std::string& path) {
    // createTemporaryBeside's names: the file's own, ".new-", then three numbers.
    const std::string prefix = path + ".new-";
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME nowTime;
    GetSystemTimeAsFileTime(&nowTime);
    const auto ticks = [](const FILETIME& t) { return uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime; };
    constexpr uint64_t MINUTE = uint64_t(60) * 10000000;  // in 100 ns ticks
    do {
        const std::string name = found.cFileName;
        const std::string numbers = (folder + name).substr(prefix.size());
        const bool ours = !numbers.empty() && numbers.find_first_not_of("0123456789-") == std::string::npos &&
                          std::count(numbers.begin(), numbers.end(), '-') == 2;
        const bool plain =
            !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
        if (ours && plain && ticks(nowTime) > ticks(found.ftLastWriteTime) + MINUTE)
            DeleteFileA((folder + name).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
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
