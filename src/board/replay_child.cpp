// fork and exec with no shell; the limits are set in the child between the two.
#include "board/replay_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

namespace {
// The child's answer is one line; anything much longer is not an answer.
constexpr size_t MAX_OUTPUT = 1 << 20;

// Uses steady_clock, so changes to the system clock do not move the wall-clock deadline in
// replayInChild.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Turns each pair of hex digits into one byte, so "4142" gives "AB". A lone last digit is skipped.
// A pair that is not hex makes std::stoi throw, and readVerdict's catch turns that into a
// rejection.
std::string hexToBytes(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Builds a verdict with verified false and every other field at its default; only the reason is
// set.
Verdict rejected(std::string reason) {
    Verdict v;
    v.reason = std::move(reason);
    return v;
}
}  // namespace

Verdict readVerdict(const std::string& line) {
    nlohmann::json answer;
    // Fields read with value() fall back to defaults when absent. player, opponents, won and
    // recordSaved are read with at(), so if one is missing or has the wrong type, the exception
    // rejects the whole answer.
    try {
        answer = nlohmann::json::parse(line);
        if (!answer.value("ok", false))
            return rejected(answer.value("reason", std::string("the replay failed")));
        Verdict v;
        v.raceFrames = answer.value("raceFrames", int64_t(0));
        v.raceMs = answer.value("raceMilliseconds", int64_t(0));
        v.frames = answer.value("frames", int64_t(0));
        v.platform = answer.value("platform", std::string("unknown"));
        v.raceStartFrame = answer.value("raceStartFrame", int64_t(-1));
        v.player = answer.at("player").get<int32_t>();
        for (const nlohmann::json& o : answer.at("opponents"))
            v.opponents.push_back({o.at("name").get<std::string>(), o.at("checkpoints").get<int32_t>()});
        // Bytes from the first zero byte on are dropped, so "41420043" leaves "AB".
        v.nameBytes = hexToBytes(answer.value("name", std::string()));
        const size_t end = v.nameBytes.find('\0');
        if (end != std::string::npos) v.nameBytes.resize(end);
        // won and recordSaved are checked only after every field is filled, so an unverified
        // verdict still carries the times, player and opponents.
        if (!answer.at("won").get<bool>()) {
            v.reason = "the journal does not end in a won race";
            return v;
        }
        if (!answer.at("recordSaved").get<bool>()) {
            v.reason = "the won race's record was not saved";
            return v;
        }
        v.verified = true;
        return v;
    } catch (const std::exception& e) {
        return rejected(std::string("the replay's answer cannot be read: ") + e.what());
    }
}

// argv and the frame-count string are built before fork, so the child allocates nothing on its way
// to exec. Both must outlive the execv call.
ReplayOutcome replayInChild(const std::string& journalPath, const ReplayLimits& limits) {
    ReplayOutcome outcome;
    const std::string frames = std::to_string(limits.maxFrames);
    std::vector<const char*> argv = {limits.program.c_str(), journalPath.c_str(), "--max-frames",
                                     frames.c_str(), nullptr};
    int ends[2];
    // O_CLOEXEC keeps the pipe out of anything else the board's threads start. The child still
    // gets its write end as stdout, because dup2 clears close-on-exec on the new descriptor.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        outcome.why = std::string("pipe: ") + std::strerror(errno);
        return outcome;
    }
    const pid_t child = fork();
    if (child < 0) {
        outcome.why = std::string("fork: ") + std::strerror(errno);
        close(ends[0]);
        close(ends[1]);
        return outcome;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here to exec: the board has other threads.
        setpgid(0, 0);
        // A board killed outright takes its replays with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The write end becomes the child's stdout, which is where the verdict line is read from.
        dup2(ends[1], 1);
        const int devNull = open("/dev/null", O_RDONLY);
        // The game's own messages are not the verdict, and would fill the board's log.
        const int devNullOut = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, 0);
        if (devNullOut >= 0) dup2(devNullOut, 2);
        // The replay reads an untrusted journal: it gets none of the board's sockets or database files.
        close_range(3, ~0U, 0);
        // When the soft limit is reached, the kernel sends SIGXCPU. The hard limit, one second
        // later, brings SIGKILL if SIGXCPU did not end the process. This is why the parent also
        // reads SIGKILL with enough CPU used as overuse.
        rlimit cpu = {rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 1)};
        setrlimit(RLIMIT_CPU, &cpu);
        if (limits.memoryBytes > 0) {
            rlimit memory = {rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
            setrlimit(RLIMIT_AS, &memory);
        }
        rlimit core = {0, 0};
        setrlimit(RLIMIT_CORE, &core);
        // Exit codes 126 and 127 with nothing written are what the parent reads as "cannot start".
        if (chdir(limits.gameFolder.c_str()) != 0) _exit(126);
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    // The parent must drop its copy of the write end, or read would never see end-of-file after
    // the child exits.
    close(ends[1]);
    std::string output;
    const int64_t deadline = nowMs() + int64_t(limits.wallSeconds) * 1000;
    bool timedOut = false;
    for (;;) {
        const int64_t left = deadline - nowMs();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd waitFor = {ends[0], POLLIN, 0};
        // Waits at most one second per poll, so the deadline is checked again at least once a
        // second.
        const int ready = poll(&waitFor, 1, int(std::min<int64_t>(left, 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero means every writer closed the pipe, normally because the child exited.
        if (got <= 0) break;
        // Output past MAX_OUTPUT is still read but thrown away, so the child never blocks on a
        // full pipe. The kept text can overrun the cap by up to one buffer.
        if (output.size() < MAX_OUTPUT) output.append(buffer, size_t(got));
    }
    close(ends[0]);
    // Kills the whole process group, created by setpgid in the child, so the following wait4
    // returns.
    if (timedOut) kill(-child, SIGKILL);
    int status = 0;
    rusage usage = {};
    // wait4 reaps the child and also fills in its resource usage, the only source of the CPU time
    // below.
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // The child's own children, if any, go with it.
    kill(-child, SIGKILL);
    // CPU time is user plus system time. For example, 3.2 s user and 0.9 s system gives 4.1.
    outcome.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // ran stays false here, so the race is not judged. A child that printed anything before
    // exiting with these codes is judged by its output instead.
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127) && output.empty()) {
        outcome.why = "cannot start " + limits.program;
        return outcome;
    }
    outcome.ran = true;
    // The timeout is tested first because the group kill after a timeout also shows up as SIGKILL.
    if (timedOut) {
        outcome.verdict = rejected("the replay ran longer than " + std::to_string(limits.wallSeconds) + " s");
    } else if (WIFSIGNALED(status) &&
               (WTERMSIG(status) == SIGXCPU ||
                (WTERMSIG(status) == SIGKILL && outcome.cpuSeconds >= limits.cpuSeconds))) {
        outcome.verdict =
            rejected("the replay used more than " + std::to_string(limits.cpuSeconds) + " s of CPU time");
    } else if (WIFSIGNALED(status)) {
        outcome.verdict = rejected(std::string("the replay crashed (") + strsignal(WTERMSIG(status)) + ")");
    } else {
        // Only the first line counts. Without a newline, find gives npos and substr keeps the
        // whole output.
        const size_t end = output.find('\n');
        const std::string line = output.substr(0, end);
        if (line.empty())
            outcome.verdict = rejected("the replay gave no answer (exit status " +
                                       std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
        else
            outcome.verdict = readVerdict(line);
    }
    return outcome;
}
