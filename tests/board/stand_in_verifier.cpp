// A stand-in for zarvola_verify in the board's own tests: it answers as the real replay does, but from words
// written into the journal's bytes, so a test can make a replay crash, spin, hang, lose or take its time.
// Every run appends the journal's RACE= word to the file named by BOARD_STAND_IN_LOG.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {
// The text after `key` up to the next ';', or empty.
std::string word(const std::string& bytes, const std::string& key) {
    const size_t at = bytes.find(key);
    if (at == std::string::npos) return {};
    const size_t end = bytes.find(';', at);
    return bytes.substr(at + key.size(),
                        end == std::string::npos ? std::string::npos : end - at - key.size());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (const char* log = std::getenv("BOARD_STAND_IN_LOG")) {
        const std::string line = word(bytes, "RACE=") + "\n";
        const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (fd >= 0 && write(fd, line.data(), line.size()) < 0) return 3;
        if (fd >= 0) close(fd);
    }
    if (!word(bytes, "SLOW=").empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(word(bytes, "SLOW=").c_str())));
    // The default action, so that a sanitizer's own handler cannot turn the crash into an ordinary exit.
    if (bytes.find("CRASH;") != std::string::npos) {
        signal(SIGSEGV, SIG_DFL);
        raise(SIGSEGV);
    }
    if (bytes.find("SPIN;") != std::string::npos)
        for (volatile unsigned long n = 0;; n = n + 1) {
        }
    if (bytes.find("HANG;") != std::string::npos) pause();
    if (bytes.find("HOG;") != std::string::npos) {
        std::vector<std::vector<char>> held;
        for (;;) held.emplace_back(size_t(64) << 20, 'x');
    }
    if (bytes.find("SILENT;") != std::string::npos) return 0;
    const std::string player = word(bytes, "PLAYER="), opponent = word(bytes, "OPPONENT=");
    // An older replay's answer has no race start.
    const std::string start = word(bytes, "START=");
    std::printf(
        "{\"ok\":true,\"won\":%s,\"recordSaved\":%s,\"name\":\"%s\",\"player\":%s,"
        "\"opponents\":[{\"name\":\"Ahmet\",\"checkpoints\":%s},{\"name\":\"Zeynep\",\"checkpoints\":0}],"
        "\"raceFrames\":1200,\"raceMilliseconds\":350000,\"frames\":1500,\"platform\":\"linux\"%s}\n",
        bytes.find("LOSE;") != std::string::npos ? "false" : "true",
        bytes.find("UNSAVED;") != std::string::npos ? "false" : "true", word(bytes, "NAME=").c_str(),
        player.empty() ? "0" : player.c_str(), opponent.empty() ? "0" : opponent.c_str(),
        start.empty() ? "" : (",\"raceStartFrame\":" + start).c_str());
    return 0;
}
