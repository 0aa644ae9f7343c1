// Every test process draws off screen, plays to the dummy audio driver and knows where its data lives,
// unless the caller chose otherwise. Its settings folder is its own, so no test reads or writes the
// player's settings.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ZARVOLA_TEST_DATA", ZARVOLA_TEST_DATA_DIR, 0);
        setenv("ZARVOLA_ASSETS", ZARVOLA_ASSETS_DIR, 0);
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/zarvola-test-config.XXXXXX";
        if (mkdtemp(&folder[0])) {
            configFolder = folder;
            setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        }
    }
    ~TestEnvironment() {
        std::error_code ignored;
        if (!configFolder.empty()) std::filesystem::remove_all(configFolder, ignored);
    }
    std::string configFolder;
};
const TestEnvironment environment;
}  // namespace
