// zarvola_board: the online record board. Run from a folder that holds the generated doku/.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "board/board.h"

namespace {
// Printed to stdout on --help, and to stderr after any refused option.
const char USAGE[] =
    "usage: zarvola_board [--database FILE|postgresql://…] [--port N] [--site DIR] [--host ADDRESS]\n"
    "         [--workers N] [--verifier PATH] [--max-frames N] [--cpu-seconds N] [--wall-seconds N]\n"
    "         [--memory-mib N] [--submissions-per-minute N] [--read-timeout N] [--stale-seconds N]\n"
    "Serves the record board; queued races are verified by replaying them with zarvola_verify.\n";

// Accepts only a whole base-10 number within [low, high]. For a port, "8080" passes, while "",
// "80x" and "99999" fail. A value past long long's range is clamped by strtoll and then fails the
// range check. *value is written even when the check fails.
bool number(const char* text, long long low, long long high, long long* value) {
    char* end = nullptr;
    *value = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text && *value >= low && *value <= high;
}
}  // namespace

int main(int argc, char** argv) {
    BoardOptions options;
    // The verifier beside this program, unless told otherwise.
    std::error_code error;
    // When /proc/self/exe cannot be read, `self` is empty and the default verifier is the bare
    // name zarvola_verify.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    options.replay.program = (self.parent_path() / "zarvola_verify").string();
    // Memory is read in MiB and turned into bytes only after every flag is parsed, so the default
    // is rounded down to whole MiB.
    long long memoryMib = options.replay.memoryBytes >> 20;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        // Every flag except --help takes the next argument as its value, so "--port --help" reads
        // --help as a port and fails.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "zarvola_board: %s needs a value\n%s", flag.c_str(), USAGE);
            return 2;
        }
        const char* value = argv[++i];
        long long n = 0;
        bool ok = true;
        // Text flags are taken as given. Numeric flags set their field only when number() accepts
        // the value. --max-frames sets the intake and replay caps together, so a journal whose
        // header frame count passes intake is never over the replay's cap.
        if (flag == "--database")
            options.database = value;
        else if (flag == "--site")
            options.site = value;
        else if (flag == "--host")
            options.host = value;
        else if (flag == "--verifier")
            options.replay.program = value;
        else if (flag == "--port")
            ok = number(value, 0, 65535, &n) && (options.port = int(n), true);
        else if (flag == "--workers")
            ok = number(value, 0, 256, &n) && (options.workers = int(n), true);
        else if (flag == "--max-frames")
            ok = number(value, 1, 50000000, &n) &&
                 (options.intake.maxFrames = options.replay.maxFrames = uint32_t(n), true);
        else if (flag == "--cpu-seconds")
            ok = number(value, 1, 3600, &n) && (options.replay.cpuSeconds = int(n), true);
        else if (flag == "--wall-seconds")
            ok = number(value, 1, 36000, &n) && (options.replay.wallSeconds = int(n), true);
        else if (flag == "--memory-mib")
            ok = number(value, 0, 1 << 20, &memoryMib);
        else if (flag == "--submissions-per-minute")
            ok = number(value, 1, 1000000, &n) && (options.submissionsPerMinute = int(n), true);
        else if (flag == "--read-timeout")
            ok = number(value, 1, 3600, &n) && (options.readTimeoutSeconds = int(n), true);
        else if (flag == "--stale-seconds")
            ok = number(value, 1, 3600, &n) && (options.staleSeconds = int(n), true);
        else {
            std::fprintf(stderr, "zarvola_board: unknown option %s\n%s", flag.c_str(), USAGE);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "zarvola_board: %s %s is out of range\n", flag.c_str(), value);
            return 2;
        }
    }
    // memoryMib is at most 1 << 20, so shifting it by 20 stays well within int64.
    options.replay.memoryBytes = int64_t(memoryMib) << 20;
    // Replays run against the current folder; if it cannot be read, the folder string is empty.
    options.replay.gameFolder = std::filesystem::current_path(error).string();
    // Both checks only warn: the board still serves and accepts races.
    if (!std::filesystem::is_directory("doku"))
        std::fprintf(stderr, "zarvola_board: there is no doku/ here: every replay will fail\n");
    if (access(options.replay.program.c_str(), X_OK) != 0)
        std::fprintf(stderr, "zarvola_board: %s cannot be run: races wait in the queue\n",
                     options.replay.program.c_str());
    return runBoard(options);
}
