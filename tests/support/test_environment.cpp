// Every test process draws off screen, plays to the dummy audio driver and knows where its data lives,
// unless the caller chose otherwise. Its temporary folder is its own: ctest runs the cases of one
// executable side by side, each in its own process, and two cases writing the same file name into a
// shared folder read each other's half-written files. Its settings folder sits in there, so no test
// reads or writes the player's settings.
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
        std::string folder = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/zarvola-test.XXXXXX";
        if (mkdtemp(&folder[0])) {
            processFolder = folder;
            setenv("TEST_TMPDIR", (folder + "/").c_str(), 1);
            std::error_code ignored;
            std::filesystem::create_directory(folder + "/config", ignored);
            setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        }
    }
    ~TestEnvironment() {
        if (processFolder.empty()) return;
        // Windows removes no folder that is a process's current one, and a case may have left it there.
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::path(processFolder).parent_path(), ignored);
        std::filesystem::remove_all(processFolder, ignored);
    }
    std::string processFolder;
};
const TestEnvironment environment;
}  // namespace
