// Journals written as the run goes: on disk about once a second, and still loadable when the run died in
// the middle of a frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/journal.h"
#include "support/journal_builder.h"

namespace {
std::string tempPath(const char* name) {
    return testing::TempDir() + name;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Frames 20 ms apart from 1000 ms on, each with a key and typed text that tell them apart.
Journal numberedFrames(int count) {
    JournalBuilder j(1000, 20);
    for (int i = 0; i < count; ++i)
        j.hold(i % 200 + 2).type(std::string(size_t(i % 3), char('a' + i % 26))).frames(1);
    Journal journal = j.journal();
    journal.pointerStartX = 300;
    journal.pointerStartY = -40;
    journal.bindings = "accelerate = Q\nbrake = Down\n";
    return journal;
}

bool writeAll(const Journal& journal, const std::string& path) {
    JournalWriter writer;
    bool ok = writer.open(path, journal.pointerStartX, journal.pointerStartY, journal.bindings);
    for (const JournalFrame& frame : journal.frames) ok = ok && writer.write(frame);
    return writer.close() && ok;
}

void expectSameFrames(const Journal& loaded, const Journal& written, size_t count, const char* name) {
    ASSERT_EQ(loaded.frames.size(), count) << name;
    EXPECT_EQ(loaded.pointerStartX, written.pointerStartX) << name;
    EXPECT_EQ(loaded.pointerStartY, written.pointerStartY) << name;
    EXPECT_EQ(loaded.bindings, written.bindings) << name;
    for (size_t i = 0; i < count; ++i) {
        const JournalFrame& a = loaded.frames[i];
        const JournalFrame& b = written.frames[i];
        EXPECT_EQ(a.clockMs, b.clockMs) << name << ", frame " << i;
        EXPECT_EQ(a.events.size(), b.events.size()) << name << ", frame " << i;
        EXPECT_EQ(std::string(a.keyboard, a.keyboard + KEYBOARD_SNAPSHOT_SIZE),
                  std::string(b.keyboard, b.keyboard + KEYBOARD_SNAPSHOT_SIZE))
            << name << ", frame " << i;
    }
}
}  // namespace

TEST(JournalStream, AWholeRecordingLoadsBack) {
    const Journal journal = numberedFrames(50);
    const std::string path = tempPath("stream_whole.journal");
    ASSERT_TRUE(writeAll(journal, path));
    Journal loaded;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(loadJournal(&loaded, path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing was cut
    expectSameFrames(loaded, journal, 50, "whole");
}

// A run that died wrote some bytes of its last frame: every frame before it loads, and the cut is noted.
TEST(JournalStream, AFrameCutShortAtTheEndIsLeftOutWithANote) {
    const Journal journal = numberedFrames(12);
    const std::string path = tempPath("stream_cut.journal");
    ASSERT_TRUE(writeAll(journal, path));
    const std::string whole = fileBytes(path);
    // Where the last frame begins: the same journal without it is that long.
    Journal shorter = journal;
    shorter.frames.pop_back();
    ASSERT_TRUE(writeAll(shorter, path));
    const size_t lastStart = fileBytes(path).size();
    ASSERT_LT(lastStart + 300, whole.size());
    const struct {
        const char* name;
        size_t size;
        size_t frames;
        bool noted;
    } cases[] = {
        {"only the header", 8 + 4 + 4 + 4 + journal.bindings.size(), 0, false},
        {"at a frame's end", lastStart, 11, false},
        {"in the event count", lastStart + 2, 11, true},
        {"in the events", lastStart + 9, 11, true},
        {"in the keyboard", lastStart + 4 + 13 * 2 + 100, 11, true},
        {"one byte short", whole.size() - 1, 11, true},
        {"whole", whole.size(), 12, false},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, c.size);
        Journal loaded;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(loadJournal(&loaded, path)) << c.name;
        const std::string note = testing::internal::GetCapturedStderr();
        EXPECT_EQ(note.find("cut short") != std::string::npos, c.noted) << c.name << ": " << note;
        expectSameFrames(loaded, journal, c.frames, c.name);
    }
}

// Damage that no cut makes is still refused: a streamed file is only forgiven its end.
TEST(JournalStream, DamageInsideAStreamedFileIsRefused) {
    const Journal journal = numberedFrames(5);
    const std::string path = tempPath("stream_damaged.journal");
    ASSERT_TRUE(writeAll(journal, path));
    const std::string bytes = fileBytes(path);
    // Frame 0 has no events; frame 1 has one, whose kind follows its count.
    ASSERT_EQ(journal.frames[0].events.size(), 0u);
    ASSERT_EQ(journal.frames[1].events.size(), 1u);
    Journal first = journal;
    first.frames.resize(1);
    ASSERT_TRUE(writeAll(first, path));
    const size_t kind = fileBytes(path).size() + 4;
    // The magic, the pointer's start, the bindings' length and the bindings.
    const size_t header = 8 + 4 + 4 + 4 + journal.bindings.size();
    const std::string cases[][2] = {
        {"cut in the header", bytes.substr(0, 12)},
        {"cut in the bindings' length", bytes.substr(0, 18)},
        {"cut in the bindings", bytes.substr(0, header - 3)},
        {"an absurd bindings length", bytes.substr(0, 16) + std::string(4, char(0x7F)) + bytes.substr(20)},
        {"an event of no kind", bytes.substr(0, kind) + char(99) + bytes.substr(kind + 1)},
        {"an absurd event count",
         bytes.substr(0, header) + std::string(4, char(0x7F)) + bytes.substr(header + 4)},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c[1];
        Journal loaded;
        loaded.pointerStartX = 77;
        EXPECT_FALSE(loadJournal(&loaded, path)) << c[0];
        EXPECT_EQ(loaded.pointerStartX, 77) << c[0];
    }
}

// The writer puts its frames on disk once a second of the journal's clock has passed, not only at the end.
TEST(JournalStream, FramesReachTheDiskAboutEverySecond) {
    const Journal journal = numberedFrames(120);  // 1000 ms to 3380 ms
    const std::string path = tempPath("stream_flushed.journal");
    JournalWriter writer;
    ASSERT_TRUE(writer.open(path, journal.pointerStartX, journal.pointerStartY, journal.bindings));
    const struct {
        int written;  // frames handed to the writer so far
        size_t onDisk;
    } steps[] = {
        {1, 1},     // 1000 ms: the first second of the clock is over
        {30, 1},    // up to 1580 ms
        {50, 1},    // 1980 ms
        {51, 51},   // 2000 ms: a second after the last flush
        {100, 51},  // 2980 ms
        {101, 101}, {120, 101},
    };
    int written = 0;
    for (const auto& s : steps) {
        while (written < s.written) ASSERT_TRUE(writer.write(journal.frames[size_t(written++)]));
        Journal loaded;
        ASSERT_TRUE(loadJournal(&loaded, path)) << s.written;
        EXPECT_EQ(loaded.frames.size(), s.onDisk) << "after " << s.written << " frames";
    }
    ASSERT_TRUE(writer.close());
    Journal loaded;
    ASSERT_TRUE(loadJournal(&loaded, path));
    expectSameFrames(loaded, journal, 120, "closed");
}
