// The replay tools' folder of their own: a run replayed there reads the game folder's assets and writes
// its settings and records into the copy, never over the player's.
#include "shell/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#ifdef _WIN32
#include <process.h>
#endif

#include "screens/high_score.h"

namespace fs = std::filesystem;

// A new, empty folder of the replay's own in the system's temporary folder; empty when none can be made.
std::filesystem::path makeScratchFolder(std::string* why) {
    std::error_code error;
    const fs::path temp = fs::absolute(fs::temp_directory_path(error), error);
    if (error) {
        *why = error.message();
        return {};
    }
#ifdef _WIN32
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            temp / ("zarvola-replay-" + std::to_string(_getpid()) + "-" + std::to_string(attempt));
        if (fs::create_directory(folder, error)) return folder;
        if (error) break;
    }
    *why = error ? error.message() : "every name is taken";
    return {};
#else
    std::string folder = (temp / "zarvola-replay.XXXXXX").string();
    if (mkdtemp(&folder[0])) return folder;
    *why = std::strerror(errno);
    return {};
#endif
}

// Makes `scratch` the replay's working folder and its settings folder: its doku/ holds every entry of the
// game folder's doku/, so the replayed run reads the same files, while whatever it writes (the settings, a
// won race's record) lands in the scratch folder. The record is copied, since saving it follows a link;
// the assets are linked, or copied where links cannot be made.
bool enterScratchFolder(const std::filesystem::path& scratch, std::string* why) {
    std::error_code error;
    const fs::path assets = fs::absolute("doku", error);
    const fs::path record = fs::path(HIGH_SCORE_PATH).filename();
    fs::create_directory(scratch / "doku", error);
    if (!error && fs::is_directory(assets))
        for (const fs::directory_entry& entry : fs::directory_iterator(assets, error)) {
            const fs::path to = scratch / "doku" / entry.path().filename();
            if (entry.path().filename() != record) fs::create_symlink(entry.path(), to, error);
            if (entry.path().filename() == record || error)
                fs::copy(entry.path(), to, fs::copy_options::recursive, error);
            if (error) break;
        }
    if (!error) fs::current_path(scratch, error);
    if (error) {
        *why = error.message();
        return false;
    }
#ifdef _WIN32
    _wputenv_s(L"APPDATA", scratch.wstring().c_str());
#else
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
#endif
    return true;
}
