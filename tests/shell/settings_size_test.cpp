// The settings file at the reader's size limit: writing it back must never leave a file the reader refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/settings.h"

TEST(SettingsFile, AFileAtTheSizeLimitIsNeverRewrittenIntoOneThatCannotBeRead) {
    namespace fs = std::filesystem;
    const std::string folder = testing::TempDir() + "settings-size";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = folder + "/settings.ini";
    // 64 KiB of the player's own notes: readable, but with the keys added it would pass the limit.
    std::string notes;
    while (notes.size() < 64 * 1024) notes += "#\n";
    std::ofstream(path, std::ios::binary) << notes;

    Settings read;
    ASSERT_EQ(readSettings(path, &read), SETTINGS_READ);
    read.musicVolume = 3;
    writeSettings(path, read);
    Settings again;
    EXPECT_EQ(readSettings(path, &again), SETTINGS_READ);
    EXPECT_EQ(again.lines.size(), read.lines.size());
    fs::remove_all(folder);
}
