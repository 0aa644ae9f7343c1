// The per-user settings folder on Windows.
#include "platform/win32/win32_folders.h"

#include <windows.h>
// clang-format off
#include <shlobj.h>
// clang-format on

std::wstring win32SettingsFolder() {
    wchar_t appData[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                                appData)))
        return std::wstring();
    std::wstring folder = std::wstring(appData) + L"\\Zarvola";
    CreateDirectoryW(folder.c_str(), nullptr);  // fails harmlessly when it exists
    return folder;
}
