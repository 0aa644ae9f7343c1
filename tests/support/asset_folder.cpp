// Linking the generated assets into a test's own working folder.
#include "support/asset_folder.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

AssetFolder::AssetFolder() {
    const char* assets = std::getenv("ZARVOLA_ASSETS");
    if (!assets || !fs::is_directory(assets)) return;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(assets)) {
        fs::create_symlink(entry.path(), fs::path("doku") / entry.path().filename(), error);
        if (error) return;
    }
    linked = true;
}
