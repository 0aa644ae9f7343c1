// What a sent body must be before a race is queued: the caps are met while inflating, and the same
// journal gives the same hash whether it came plain or compressed.
#include <gtest/gtest.h>

#include "board/board_process.h"
#include "board/journal_intake.h"

namespace {
// Builds a journal header: the magic, then the frame count as four bytes with the low byte first,
// then twelve zero bytes, then `tail`; for example, 1000 frames (0x3E8) gives E8 03 00 00, and the
// header is 24 bytes.
std::string wholeJournal(uint32_t frames, const std::string& tail = "") {
    std::string bytes = "ZVJOURN5";
    for (int i = 0; i < 4; ++i) bytes += char((frames >> (8 * i)) & 0xff);
    bytes.append(12, '\0');
    return bytes + tail;
}

struct IntakeCase {
    const char* what;
    std::string body;
    // `reasonPart` must occur in the reason; an empty one matches any reason, because find("")
    // returns 0.
    int status;  // 0: taken
    const char* reasonPart;
};

TEST(JournalIntake, RefusesWhatIsNotAJournalWithinItsCaps) {
    IntakeLimits limits;
    limits.maxJournalBytes = 1 << 20;
    limits.maxFrames = 1000;
    // Eight MiB of one letter packs into a small body but inflates past the 1 MiB cap.
    const std::string bomb = gzipBytes(std::string(size_t(8) << 20, 'Z'));
    std::string cut = gzipBytes(wholeJournal(3, std::string(5000, 'a')));
    // Halving the compressed bytes leaves a gzip stream with no end, which must give 400, not 413.
    cut.resize(cut.size() / 2);
    const IntakeCase cases[] = {
        {"a whole journal", wholeJournal(1000), 0, ""},
        {"a streamed journal", "ZVJOURN6" + std::string(12, '\0'), 0, ""},
        {"the same, gzip-compressed", gzipBytes(wholeJournal(12)), 0, ""},
        {"one frame over the cap", wholeJournal(1001), 413, "1001 frames"},
        {"a compression bomb", bomb, 413, "inflates to more than 1 MiB"},
        {"plain bytes over the cap", wholeJournal(1, std::string(limits.maxJournalBytes, 'a')), 413,
         "larger"},
        {"a gzip stream cut short", cut, 400, "damaged or cut short"},
        {"a picture", "\x89PNG\r\n\x1a\n" + std::string(40, '\0'), 400, "not a journal"},
        {"nothing", "", 400, "not a journal"},
        {"a magic without its digit", "ZVJOURNx" + std::string(20, '\0'), 400, "not a journal"},
    };
    for (const IntakeCase& c : cases) {
        const Intake in = takeJournal(c.body, limits);
        EXPECT_EQ(in.ok, c.status == 0) << c.what;
        EXPECT_EQ(in.status, c.status) << c.what;
        EXPECT_NE(in.reason.find(c.reasonPart), std::string::npos) << c.what << ": " << in.reason;
        if (in.ok) {
            // Sixty-four characters: a SHA-256 digest of 32 bytes, written in hex.
            EXPECT_EQ(in.hash.size(), 64u) << c.what;
        }
    }
}

TEST(JournalIntake, APlainAndACompressedCopyAreOneJournal) {
    const std::string journal = wholeJournal(2, "frames");
    // `{}` takes the default IntakeLimits, so these small journals stay under every cap.
    const Intake plain = takeJournal(journal, {});
    const Intake packed = takeJournal(gzipBytes(journal), {});
    ASSERT_TRUE(plain.ok && packed.ok);
    EXPECT_EQ(plain.hash, packed.hash);
    EXPECT_EQ(packed.journal, journal);
    // One changed byte in the tail gives another hash.
    EXPECT_NE(takeJournal(wholeJournal(2, "framez"), {}).hash, plain.hash);
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(JournalIntake, ABombStopsAtTheCapNotAtItsEnd) {
    std::string out;
    bool overCap = false;
    // The body inflates to 64 MiB against a 1 MiB cap: the call fails, reports the cap, and leaves
    // no more than the cap in `out`.
    EXPECT_FALSE(inflateCapped(gzipBytes(std::string(size_t(64) << 20, '\0')), 1 << 20, &out, &overCap));
    EXPECT_TRUE(overCap);
    EXPECT_LE(out.size(), size_t(1) << 20);
}
}  // namespace
