// Fuzz target for what the record board does with a sent body before and as it verifies: the intake
// (inflate within the cap, the journal's header checks, the hash), then the journal load the replay starts
// with, and the reading of a replay's answer. An accepted journal, compressed again, is the same journal.

#include <string>

#include "board/journal_intake.h"
#include "board/replay_child.h"
#include "fuzz_support.h"
#include "platform/journal.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    removeScratchAtExit();
    const std::string body(reinterpret_cast<const char*>(data), size);
    IntakeLimits limits;
    limits.maxJournalBytes = 1 << 20;  // small, so that inflating to the cap stays quick
    limits.maxFrames = 2000;
    const Intake in = takeJournal(body, limits);
    FUZZ_CHECK(in.ok != (in.status != 0));
    FUZZ_CHECK(in.ok || !in.reason.empty());
    if (in.ok) {
        FUZZ_CHECK(in.journal.size() <= limits.maxJournalBytes);
        FUZZ_CHECK(in.journal.compare(0, 7, "ZVJOURN") == 0);
        const Intake again = takeJournal(gzipBytes(in.journal), limits);
        FUZZ_CHECK(again.ok && again.hash == in.hash && again.journal == in.journal);
        Journal journal;
        if (loadJournal(&journal,
                        writeScratch(reinterpret_cast<const uint8_t*>(in.journal.data()), in.journal.size())))
            FUZZ_CHECK(journal.frames.size() <= 50000000);
    }
    // The same bytes as a replay's answer: read or refused with a reason, never verified without a win.
    const Verdict verdict = readVerdict(body);
    FUZZ_CHECK(verdict.verified || !verdict.reason.empty());
    return 0;
}
