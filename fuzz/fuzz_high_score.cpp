// Fuzz target for the high-score file: file bytes over the front of the record; a write reads back.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/script.h"
#include "screens/high_score.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    removeScratchAtExit();
    // A recognisable record, so that the bytes the file does not reach can be seen to keep their values.
    std::memset(&highScore, 0xC3, sizeof highScore);
    uint8_t before[HIGH_SCORE_FILE_SIZE];
    std::memcpy(before, &highScore, sizeof before);

    const char* path = writeScratch(data, size);
    readHighScore(path);
    const size_t covered = size < size_t(HIGH_SCORE_FILE_SIZE) ? size : size_t(HIGH_SCORE_FILE_SIZE);
    uint8_t expected[HIGH_SCORE_FILE_SIZE];
    std::memcpy(expected, before, sizeof expected);
    if (covered) std::memcpy(expected, data, covered);
    // The record is its file: on this little-endian machine the memory image equals the file bytes.
    FUZZ_CHECK(std::memcmp(&highScore, expected, sizeof expected) == 0);
    FUZZ_CHECK(highScore.checkPoints == readI32(expected + 28) && highScore.cash == readI32(expected + 32));

    // Writing the record replaces the file with exactly its 36 bytes, which read back unchanged.
    FUZZ_CHECK(writeHighScore(path));
    FILE* file = std::fopen(path, "rb");
    FUZZ_CHECK(file != nullptr);
    uint8_t written[HIGH_SCORE_FILE_SIZE + 1];
    size_t got = std::fread(written, 1, sizeof written, file);
    std::fclose(file);
    FUZZ_CHECK(got == size_t(HIGH_SCORE_FILE_SIZE));
    FUZZ_CHECK(std::memcmp(written, expected, HIGH_SCORE_FILE_SIZE) == 0);
    FUZZ_CHECK(std::fopen((std::string(path) + ".new").c_str(), "rb") == nullptr);
    std::memset(&highScore, 0, sizeof highScore);
    readHighScore(path);
    FUZZ_CHECK(std::memcmp(&highScore, expected, sizeof expected) == 0);

    FUZZ_CHECK(scriptMessages().empty());  // the high-score file never raises a box
    scriptClearMessages();
    return 0;
}
