// Walks an installer's wizard as a player would, under Wine: waits for its dialog, prints the texts of
// every page it shows, and presses the default button (Next, Uninstall, Finish) once a page has settled,
// until the dialog closes. Usage: wizard_walker <part of the dialog's title> [seconds]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK findDialog(HWND window, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    wchar_t title[256] = {}, kind[64] = {};
    GetWindowTextW(window, title, 256);
    GetClassNameW(window, kind, 64);
    if (IsWindowVisible(window) && std::wstring(kind) == L"#32770" &&
        std::wstring(title).find(search->title) != std::wstring::npos) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collectText(HWND window, LPARAM data) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    if (text[0]) {
        *reinterpret_cast<std::wstring*>(data) += text;
        *reinterpret_cast<std::wstring*>(data) += L"\n";
    }
    return TRUE;
}

std::string utf8(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <part of the dialog's title> [seconds]\n", argv[0]);
        return 2;
    }
    Search search;
    search.title.assign(argv[1], argv[1] + std::strlen(argv[1]));
    const DWORD limit = DWORD(argc > 2 ? std::atoi(argv[2]) : 120) * 1000;
    const DWORD start = GetTickCount();
    std::wstring shown;
    int steady = 0, pages = 0;
    bool seen = false;
    while (GetTickCount() - start < limit) {
        Sleep(500);
        search.found = nullptr;
        EnumWindows(findDialog, LPARAM(&search));
        if (!search.found) {
            if (seen) break;  // the wizard has closed
            continue;
        }
        seen = true;
        std::wstring texts;
        EnumChildWindows(search.found, collectText, LPARAM(&texts));
        if (texts != shown) {
            shown = texts;
            steady = 0;
            std::printf("--- page %d\n%s", ++pages, utf8(texts).c_str());
            std::fflush(stdout);
            continue;
        }
        HWND next = GetDlgItem(search.found, IDOK);
        // A page that has not changed for two looks is waiting for the player.
        if (++steady >= 2 && next && IsWindowEnabled(next) && IsWindowVisible(next)) {
            SendMessageW(next, BM_CLICK, 0, 0);
            steady = 0;
        }
    }
    std::printf("--- %s after %d pages\n", seen && !search.found ? "closed" : "still open", pages);
    return seen && !search.found ? 0 : 1;
}
