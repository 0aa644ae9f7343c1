// Load on one or more local boards: submitters send every journal of a folder once (gzip-compressed, as
// the game sends them) while readers keep reading the records and the races, then it waits for the
// verifications. Only 127.0.0.1; it stops by itself when every race is verified or its time is up.
// Prints races accepted per second, the submit and read latencies, verifications per second per core,
// and the errors; with --database it also counts races whose result was written more than once.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "board/journal_intake.h"
#include "board/race_store.h"

namespace {
using Clock = std::chrono::steady_clock;

// Samples come from many threads under one lock. percentile sorts the stored samples in place and
// picks index p × count, clamped to the last; for 200 samples, 0.5 gives index 100, 0.99 gives 198
// and 1.0 gives 199.
struct Latencies {
    std::mutex lock;
    std::vector<double> ms;
    void add(double v) {
        std::lock_guard<std::mutex> hold(lock);
        ms.push_back(v);
    }
    double percentile(double p) {
        std::lock_guard<std::mutex> hold(lock);
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))];
    }
};

// Milliseconds since t on the steady clock, as a fraction.
double since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<int> ports;
    std::string journals, database, label = "run";
    int submitters = 8, readers = 4, workers = 1, seconds = 120;
    bool sendOnly = false;
    // Flags are read in pairs, so a trailing flag with no value is ignored, and an unknown flag is
    // skipped along with its value; --port may repeat.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--port")
            ports.push_back(std::atoi(value.c_str()));
        else if (flag == "--journals")
            journals = value;
        else if (flag == "--database")
            database = value;
        else if (flag == "--label")
            label = value;
        else if (flag == "--submitters")
            submitters = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--readers")
            readers = std::max(0, std::atoi(value.c_str()));
        else if (flag == "--workers")
            workers = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--send-only")
            sendOnly = value == "yes";
        else if (flag == "--seconds")
            seconds = std::clamp(std::atoi(value.c_str()), 1, 600);
    }
    if (ports.empty() || journals.empty()) {
        std::fprintf(stderr,
                     "usage: board_load --port N [--port N…] --journals DIR [--submitters N] [--readers N]\n"
                     "         [--workers TOTAL] [--seconds MAX] [--database ADDRESS] [--label TEXT]\n"
                     "         [--send-only yes]\n");
        return 2;
    }
    // With --send-only, no readers are started, whatever --readers said.
    if (sendOnly) readers = 0;
    std::vector<std::string> bodies;
    // Each file in the folder is read whole and compressed before the clock starts, so compression
    // time is not part of any submit latency.
    for (const auto& entry : std::filesystem::directory_iterator(journals)) {
        std::ifstream in(entry.path(), std::ios::binary);
        bodies.push_back(
            gzipBytes(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
    }
    const Clock::time_point start = Clock::now(), deadline = start + std::chrono::seconds(seconds);
    // next hands each body to exactly one submitter through fetch-and-add, so every journal is
    // sent at most once in all.
    std::atomic<size_t> next{0};
    std::atomic<int> accepted{0}, errors{0};
    std::atomic<bool> sending{true}, done{false};
    std::mutex idsLock;
    std::vector<std::pair<int, int64_t>> ids;  // port, race
    Latencies submitMs, readMs;
    double sentAllMs = 0;
    std::vector<std::thread> threads;
    // Submitters take ports in turn: submitter s uses ports[s % count], so 8 submitters on 2 ports
    // make four per board.
    for (int s = 0; s < submitters; ++s)
        threads.emplace_back([&, s] {
            const int port = ports[size_t(s) % ports.size()];
            httplib::Client c("127.0.0.1", port);
            for (size_t i; (i = next++) < bodies.size() && Clock::now() < deadline;) {
                const Clock::time_point t = Clock::now();
                httplib::Headers headers = {{"Content-Encoding", "gzip"}};
                auto answer = c.Post("/api/races", headers, bodies[i], "application/octet-stream");
                submitMs.add(since(t));
                // Only status 202 counts as accepted; no answer or any other status is an error,
                // and its latency is still recorded.
                if (!answer || answer->status != 202) {
                    ++errors;
                    continue;
                }
                ++accepted;
                std::lock_guard<std::mutex> hold(idsLock);
                ids.emplace_back(port, nlohmann::json::parse(answer->body)["id"].get<int64_t>());
            }
        });
    // Even rounds read the records list; odd rounds read one accepted race, chosen as n modulo the
    // ids known so far, and fall back to the list while there are none yet.
    for (int r = 0; r < readers; ++r)
        threads.emplace_back([&, r] {
            const int port = ports[size_t(r) % ports.size()];
            httplib::Client c("127.0.0.1", port);
            for (unsigned n = 0; !done && Clock::now() < deadline; ++n) {
                std::string path = "/api/records?limit=100";
                {
                    std::lock_guard<std::mutex> hold(idsLock);
                    if (n % 2 && !ids.empty())
                        path = "/api/races/" + std::to_string(ids[n % ids.size()].second);
                }
                const Clock::time_point t = Clock::now();
                auto answer = c.Get(path);
                readMs.add(since(t));
                if (!answer || answer->status != 200) ++errors;
            }
        });
    // Only the first `submitters` threads are joined here; the readers keep loading the boards
    // while verification is awaited.
    for (int s = 0; s < submitters; ++s) threads[size_t(s)].join();
    sentAllMs = since(start);
    // readers is 0 in this mode, so every started thread has already been joined.
    if (sendOnly) {
        // Fills a queue for a later drain: no readers, no waiting for the verifications.
        std::printf("%d sent, %d errors\n", accepted.load(), errors.load());
        return errors == 0 ? 0 : 1;
    }
    sending = false;
    // Waits until every accepted race has left the queue.
    int verified = 0, rejected = 0;
    // Races are polled one at a time, in order of acceptance, on the first port only. Only
    // "queued" is polled again after 20 ms; "verified" counts as verified, and any other state,
    // including an empty one when no answer came, counts as rejected.
    httplib::Client poll("127.0.0.1", ports[0]);
    size_t checked = 0;
    while (checked < ids.size() && Clock::now() < deadline) {
        auto answer = poll.Get("/api/races/" + std::to_string(ids[checked].second));
        const std::string state = answer ? nlohmann::json::parse(answer->body).value("state", "") : "";
        if (state == "queued") {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        (state == "verified" ? verified : rejected) += 1;
        ++checked;
    }
    // Measured from the start, so the sending time is included.
    const double verifiedAllMs = since(start);
    // Setting done ends the readers' loops; only then are they joined.
    done = true;
    for (size_t t = size_t(submitters); t < threads.size(); ++t) threads[t].join();
    // -1 is printed as "not counted" when no database was given.
    long twice = -1;
    if (!database.empty()) {
        Database db(database);
        twice = std::stol(*db.run("SELECT COUNT(*) FROM races WHERE results_written > 1").rows[0][0]);
    }
    // hardware_concurrency may report 0, so at least one core is assumed.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The machine's load over the last minute: other work on it takes cores from the replays.
    double load = 0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    // Example: 600 races settled 40 000 ms after the start give 15 a second; with --workers 4 on 2
    // cores, that is 7.5 a second per core.
    const double perSecond = double(verified + rejected) / (verifiedAllMs / 1000);
    // One table row: label, journals read, accepted per second over the sending time, submit and
    // read median and 99th-percentile ms, the two rates, verified count, errors, repeated results
    // and load.
    std::printf("| %s | %zu | %.1f | %.1f | %.1f | %.1f | %.1f | %.2f | %.2f | %d | %d | %s | %.1f |\n",
                label.c_str(), bodies.size(), accepted / (sentAllMs / 1000), submitMs.percentile(0.5),
                submitMs.percentile(0.99), readMs.percentile(0.5), readMs.percentile(0.99), perSecond,
                perSecond / double(std::min<unsigned>(unsigned(workers), cores)), verified, errors.load(),
                twice < 0 ? "not counted" : std::to_string(twice).c_str(), load);
    std::fflush(stdout);
    // Exits with 1 when the deadline stopped the polling before every accepted race was settled.
    return checked == ids.size() ? 0 : 1;
}
