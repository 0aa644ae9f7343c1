// The one whole-file reader under every asset reader: plain files within the cap only, without blocking,
// and the readers' usual messages for what it refuses.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "allocation_hooks.h"
#include "assets/bmp_decoder.h"
#include "assets/mesh.h"
#include "gl_test_support.h"
#include "support/test_art.h"

namespace {

// A failed ASSERT here returns only from this helper, so callers check HasFatalFailure before
// going on.
void writeFile(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A sparse file: its size costs no disk and no memory to make.
void sparseFile(const std::string& path, uint64_t size) {
    // ftruncate extends the new empty file to the full size as a hole, without writing any data.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t(size)), 0);
    close(fd);
}

// Something no reader may take, made at `path`.
struct SpecialFile {
    // Names the case in failure output.
    const char* what;
    // Builds the file at the given path; it may leave nothing there, as the missing case does.
    std::function<void(const std::string& path)> make;
    // What both readWholeFile and openRegularFile must report for this file.
    WholeFileResult result;
};

const SpecialFile SPECIAL_FILES[] = {
    {"missing", [](const std::string&) {}, WHOLE_FILE_UNREADABLE},
    {"a folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); },
     WHOLE_FILE_UNREADABLE},
    // Opened the usual way, a FIFO without a writer blocks for ever.
    {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
     WHOLE_FILE_UNREADABLE},
    // Read to its end, a device that never ends would fill memory.
    {"a link to /dev/zero", [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); },
     WHOLE_FILE_UNREADABLE},
    {"one byte over the cap", [](const std::string& path) { sparseFile(path, WHOLE_FILE_MAX_BYTES + 1); },
     WHOLE_FILE_TOO_LARGE},
};

// A hang fails the case instead of stalling the run.
class NoHang : public ::testing::Test {
protected:
    // Unless TearDown cancels it first, SIGALRM's default action ends the process after 20
    // seconds.
    void SetUp() override { alarm(20); }
    void TearDown() override { alarm(0); }
};

}  // namespace

TEST_F(NoHang, WholeFileRefusesWhatIsNotAPlainFileWithinTheCapWithoutBlockingOrLargeAllocations) {
    for (const SpecialFile& c : SPECIAL_FILES) {
        // A fresh TempFolder for each case, so the file made for one case does not carry over to
        // the next.
        TempFolder folder;
        c.make("doku/special");
        // A failed ASSERT inside make leaves only the lambda, so this stops the test before it
        // reads a file that was never made.
        if (HasFatalFailure()) return;
        // Starting non-empty proves that a refusal clears the output rather than leaving it as it
        // was.
        std::vector<uint8_t> bytes = {1, 2, 3};
        allocationHooks.largest = 0;
        // Only the read is tracked; the 1 MiB limit below shows the reader never sized a buffer
        // from /dev/zero or from the file one byte over the cap.
        allocationHooks.track = true;
        const WholeFileResult result = readWholeFile("doku/special", &bytes);
        allocationHooks.track = false;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
        EXPECT_LE(allocationHooks.largest, size_t(1) << 20) << c.what;
        WholeFileResult why = WHOLE_FILE_OK;
        // The lower-level opener must refuse the same files for the same reason; why starts at OK
        // so the check proves it was written.
        const int fd = openRegularFile("doku/special", &why);
        EXPECT_EQ(fd, -1) << c.what;
        // Closes only if the open wrongly succeeded, so the failure does not leak a descriptor.
        if (fd >= 0) close(fd);
        EXPECT_EQ(why, c.result) << c.what;
    }
}

TEST(WholeFile, PlainFilesUpToTheCapAreReadWhole) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        uint64_t size;
    };
    // Exactly the cap is accepted, while one byte more gives WHOLE_FILE_TOO_LARGE in
    // SPECIAL_FILES.
    const Case cases[] = {
        {"empty", [](const std::string& path) { writeFile(path, ""); }, 0},
        {"small", [](const std::string& path) { writeFile(path, std::string("AB\0CD", 5)); }, 5},
        {"a link to a small file",
         [](const std::string& path) {
             writeFile(path + ".target", "XYZ");
             // The relative target "special.target" resolves beside the link in doku, where path +
             // ".target" was written.
             ASSERT_EQ(symlink("special.target", path.c_str()), 0);
         },
         3},
        {"exactly the cap", [](const std::string& path) { sparseFile(path, WHOLE_FILE_MAX_BYTES); },
         WHOLE_FILE_MAX_BYTES},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        c.make("doku/special");
        if (HasFatalFailure()) return;
        std::vector<uint8_t> bytes;
        EXPECT_EQ(readWholeFile("doku/special", &bytes), WHOLE_FILE_OK) << c.what;
        EXPECT_EQ(bytes.size(), c.size) << c.what;
        // Each size belongs to one case, so the size selects the expected contents; the empty and
        // sparse files are checked by size only.
        if (c.size == 5) {
            EXPECT_EQ(bytes, (std::vector<uint8_t>{'A', 'B', 0, 'C', 'D'}));
        } else if (c.size == 3) {
            EXPECT_EQ(bytes, (std::vector<uint8_t>{'X', 'Y', 'Z'}));
        }
    }
}

TEST(LittleEndian, NumbersReadTheSameOnEveryHost) {
    // The test expects 0x5678 and 0x12345678 from the first bytes, -1.0f from bytes 4 to 7 and -2
    // from 0xFFFFFFFE, whatever the host's byte order.
    const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0xBF, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(readLe16(bytes), 0x5678);
    EXPECT_EQ(readLe32(bytes), 0x12345678u);
    EXPECT_EQ(readLeFloat(bytes + 4), -1.0f);
    EXPECT_EQ(readLeInt32(bytes + 8), -2);
}

// Each reader refuses what the whole-file reader refuses, with the message it gives a missing file.
TEST_F(NoHang, BmpAndMeshLoadersTreatSpecialFilesAsFilesThatCannotBeOpened) {
    ASSERT_TRUE(openOverlay());
    for (const SpecialFile& c : SPECIAL_FILES) {
        TempFolder folder;
        c.make("doku/special");
        if (HasFatalFailure()) return;
        scriptClearMessages();
        ImageRecord image;
        EXPECT_FALSE(loadBmpImage("doku/special", &image)) << c.what;
        Mesh mesh;
        EXPECT_FALSE(mesh.loadFromFile("doku/special")) << c.what;
        EXPECT_EQ(mesh.groupCount, 0) << c.what;
        // Exactly one message from each loader, the same text each gives for a missing file.
        ASSERT_EQ(scriptMessages().size(), 2u) << c.what;
        EXPECT_EQ(scriptMessages()[0].text, "Failed to open DIB file doku/special.\n") << c.what;
        EXPECT_EQ(scriptMessages()[0].caption, "Error") << c.what;
        EXPECT_EQ(scriptMessages()[1].text, "Failed to open mesh file doku/special.") << c.what;
    }
}
