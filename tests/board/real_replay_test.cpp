// The board with the game's own replay (zarvola_verify) over the generated assets: a won run is verified
// with the name the game stored and every car's checkpoints; a run without a won race, and a damaged
// journal, are rejected with the replay's reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/board_process.h"
#include "platform/journal.h"
#include "screens/pointer_path.h"
#include "support/journal_builder.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

std::string journalBytes(const Journal& journal, const fs::path& folder) {
    const fs::path path = folder / "run.journal";
    EXPECT_TRUE(saveJournal(journal, path.string()));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// After `idle` frames on the menu, starts a race, leaves it from the pause screen at once (nothing each: a
// tie, which is a win), types the name and saves the record with "OK".
Journal wonRun(const std::string& cp1254Name, int idle = 0) {
    JournalBuilder j;
    PointerPath pointer(j);
    j.frames(1 + idle).tap(SCAN_ENTER).frames(3).tap(SCAN_ESCAPE).frames(1);
    pointer.clickAt(500, 350);  // "Back Menu" on the pause screen
    j.frames(2).type(cp1254Name).frames(1);
    pointer.clickAt(800, 670);  // "OK"
    j.frames(3);
    return j.journal();
}

TEST(BoardWithTheGamesReplay, VerifiesAWonRunAndRejectsWhatIsNotOne) {
    const fs::path folder = fs::path(testing::TempDir()) / "board_real_replay";
    fs::remove_all(folder);
    fs::create_directories(folder / "doku");
    for (const fs::directory_entry& entry : fs::directory_iterator(std::getenv("ZARVOLA_ASSETS")))
        if (entry.path().filename() != "skor.ytl")
            fs::create_symlink(entry.path(), folder / "doku" / entry.path().filename());
    std::vector<std::string> args = {"--verifier", ZARVOLA_VERIFY};
#ifdef ZARVOLA_SANITIZED
    args.insert(args.end(), {"--memory-mib", "0"});
#endif
    BoardProcess board(folder.string(), (folder / "board.sqlite").string(), args);
    ASSERT_TRUE(board.started()) << board.errors();

    httplib::Client c = board.client();
    auto send = [&](const std::string& body) {
        auto answer = c.Post("/api/races", body, "application/octet-stream");
        EXPECT_TRUE(answer && answer->status == 202) << (answer ? answer->body : "no answer");
        return waitForRace(board, answer ? json::parse(answer->body)["id"].get<int64_t>() : 0, 120);
    };

    // The platform is the one the journal names, not the verifying system's.
    Journal run = wonRun(
        "Ay\xfe"
        "e");
    run.platform = "windows";
    const json won = send(journalBytes(run, folder));
    ASSERT_EQ(won["state"], "verified") << won << board.errors();
    EXPECT_EQ(won["nameHex"], "4179fe65");
    EXPECT_EQ(won["name"],
              "Ay\xc5\x9f"
              "e");
    EXPECT_EQ(won["player"], 0);
    EXPECT_EQ(won["bestOpponent"], 0);
    EXPECT_GE(won["opponents"].size(), 1u);
    EXPECT_GT(won["raceFrames"].get<int>(), 0);
    EXPECT_EQ(won["platform"], "windows");
    // The race's first frame, for watching it: later by as many frames as the menu was idle longer.
    ASSERT_TRUE(won.contains("raceStartFrame")) << won;
    EXPECT_GT(won["raceStartFrame"].get<int>(), 0);
    EXPECT_LT(won["raceStartFrame"].get<int>() + won["raceFrames"].get<int>(), won["frames"].get<int>());
    const json later = send(journalBytes(wonRun("Ay\xfe"
                                                "e",
                                                40),
                                         folder));
    EXPECT_EQ(later["raceStartFrame"].get<int>(), won["raceStartFrame"].get<int>() + 40) << later;

    JournalBuilder menuOnly;
    menuOnly.frames(30);
    std::string damaged = journalBytes(wonRun("X"), folder);
    damaged.resize(damaged.size() - 100);
    struct Case {
        const char* what;
        std::string body;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"a run with no race", journalBytes(menuOnly.journal(), folder), "won"},
        {"a journal cut short", damaged, "cannot be read"},
    };
    for (const Case& k : cases) {
        const json race = send(k.body);
        EXPECT_EQ(race["state"], "rejected") << k.what;
        EXPECT_NE(race.value("reason", "").find(k.reasonPart), std::string::npos) << k.what << ": " << race;
    }
}
}  // namespace
