// Sending won races to the record board, and the outbox that keeps each until the board has it.
#include "shell/record_board.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/gzip_file.h"
#include "platform/http_post.h"
#include "platform/platform.h"
#include "platform/user_files.h"
#include "platform/whole_file.h"
#include "shell/settings.h"

namespace fs = std::filesystem;

namespace {
constexpr const char ENTRY_SUFFIX[] = ".journal.gz";
constexpr const char CLAIM_MARK[] = ".sending-";
// A claim this old belongs to a game that stopped while sending: the clients give up long before.
constexpr int64_t STALE_CLAIM_SECONDS = 600;
// The board inflates no more than this; a longer run's journal would only be refused.
constexpr uint64_t MAX_JOURNAL_BYTES = uint64_t(128) << 20;
constexpr size_t KEPT_JOURNALS = 8;      // the runs' journals kept, this one among them
constexpr uint32_t QUIT_WAIT_MS = 2000;  // what quitting waits for a send under way
constexpr uintmax_t LOG_CAP = 1 << 20;   // a log grown past this starts again
constexpr size_t ANSWER_SHOWN = 300;     // of the board's answer, in the log
constexpr int FRAMES_AFTER_SAVE = 2;     // the save's frame and the one after it, in the journal

struct Board {
    bool active = false;
    std::string racesUrl;
    std::string data;
    int framesToSend = 0;  // counts down from the save to the frame that sends
};
Board board;

// What the send threads share with the game: on the heap and never freed, so that a send still under way
// as the game exits finds it whole.
struct Shared {
    std::mutex lock;
    std::set<std::string> claims;  // outbox entries this game is sending
};
Shared& shared() {
    static Shared* s = new Shared();
    return *s;
}

long processId() {
#ifdef _WIN32
    return long(_getpid());
#else
    return long(getpid());
#endif
}

std::string timeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm utc = {};
#ifdef _WIN32
    if (gmtime_s(&utc, &now) != 0) return "";
#else
    if (!gmtime_r(&now, &utc)) return "";
#endif
    char text[32] = {};
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

// Every line goes to stderr and to the log in the data folder; from any thread.
void logLine(const std::string& data, const std::string& line) {
    std::lock_guard<std::mutex> hold(shared().lock);
    std::fprintf(stderr, "zarvola: %s\n", line.c_str());
    if (data.empty()) return;
    const std::string path = boardLogPath(data);
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    std::FILE* log = std::fopen(path.c_str(), !error && size > LOG_CAP ? "wb" : "ab");
    if (!log) return;
    std::fprintf(log, "%s %s\n", timeText("%Y-%m-%d %H:%M:%S UTC").c_str(), line.c_str());
    std::fclose(log);
}

std::string shown(const std::string& answer) {
    std::string text = answer.substr(0, ANSWER_SHOWN);
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string claimOf(const std::string& entry) {
    return entry + CLAIM_MARK + std::to_string(int64_t(std::time(nullptr)));
}

// The entry a claim was made from; empty for a name that is no claim.
std::string entryOf(const std::string& claim) {
    const size_t mark = claim.rfind(CLAIM_MARK);
    if (mark == std::string::npos) return "";
    const std::string entry = claim.substr(0, mark);
    const size_t suffix = sizeof ENTRY_SUFFIX - 1;
    return entry.size() > suffix && entry.compare(entry.size() - suffix, suffix, ENTRY_SUFFIX) == 0 ? entry
                                                                                                    : "";
}

bool isEntry(const std::string& name) {
    const size_t suffix = sizeof ENTRY_SUFFIX - 1;
    return name.size() > suffix && name.compare(name.size() - suffix, suffix, ENTRY_SUFFIX) == 0;
}

// A name of its own for a new entry: the time, this game's process and a count.
std::string newEntry(const std::string& data) {
    static int count = 0;
    return outboxFolder(data) + "/race-" + timeText("%Y%m%d-%H%M%S") + "-" + std::to_string(processId()) +
           "-" + std::to_string(++count) + ENTRY_SUFFIX;
}

bool renamed(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
}

void forgetClaim(const std::string& claim) {
    std::lock_guard<std::mutex> hold(shared().lock);
    shared().claims.erase(claim);
}

// Whether an answer means the board will never take these bytes: it read them and refused. A timeout
// and the per-address limit (408, 429) are the board's moment, not the race's.
bool refusedForGood(int status) {
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

// Sends a claimed entry's bytes; `next` runs on the send's thread once it is over. False, with the entry
// given back, when the send could not start.
bool sendClaim(const std::string& racesUrl, const std::string& data, const std::string& claim,
               std::string bytes, std::function<void()> next) {
    {
        std::lock_guard<std::mutex> hold(shared().lock);
        shared().claims.insert(claim);
    }
    const std::string entry = entryOf(claim);
    const std::string name = fs::path(entry).filename().string();
    auto done = [racesUrl, data, claim, entry, name, next](const PostAnswer& answer) {
        std::error_code ignored;
        if (answer.status >= 200 && answer.status < 300) {
            fs::remove(claim, ignored);
            logLine(data, "the record board took the race " + name + ": " + std::to_string(answer.status) +
                              " " + shown(answer.body));
        } else if (refusedForGood(answer.status)) {
            fs::remove(claim, ignored);
            logLine(data, "the record board refused the race " + name + " (" + std::to_string(answer.status) +
                              " " + shown(answer.body) + "); it is not sent again");
        } else {
            renamed(claim, entry);
            const std::string why =
                answer.status ? std::to_string(answer.status) + " " + shown(answer.body) : answer.failure;
            logLine(data, "the race " + name + " could not be sent to " + racesUrl + " (" + why +
                              "); it waits in the outbox for the next start");
        }
        forgetClaim(claim);
        if (next) next();
    };
    if (!platformPostInBackground(racesUrl, std::move(bytes), "gzip", done)) {
        renamed(claim, entry);
        forgetClaim(claim);
        logLine(data, "the race " + name + " cannot be sent from here; it waits in the outbox");
        return false;
    }
    return true;
}

// Claims and sends the first entry from `at` on that another game has not claimed; the next one follows
// once it is over.
void sendEntries(const std::string& racesUrl, const std::string& data,
                 std::shared_ptr<const std::vector<std::string>> entries, size_t at) {
    for (; at < entries->size(); ++at) {
        const std::string& entry = (*entries)[at];
        const std::string claim = claimOf(entry);
        if (!renamed(entry, claim)) continue;  // sent already, or another game's now
        std::vector<uint8_t> bytes;
        if (readWholeFile(claim.c_str(), &bytes) != WHOLE_FILE_OK) {
            renamed(claim, entry);
            logLine(data,
                    "the outbox's " + fs::path(entry).filename().string() + " cannot be read; it stays");
            continue;
        }
        if (sendClaim(racesUrl, data, claim, std::string(bytes.begin(), bytes.end()),
                      [racesUrl, data, entries, at] { sendEntries(racesUrl, data, entries, at + 1); }))
            return;
    }
}

// Removes what the outbox's saves left when they were stopped, and gives back the claims of games that
// stopped while sending.
void tidyOutbox(const std::string& folder) {
    std::error_code error;
    const int64_t now = int64_t(std::time(nullptr));
    for (const fs::directory_entry& file : fs::directory_iterator(folder, error)) {
        const std::string path = file.path().string();
        const size_t temporary = path.find(".new-");
        if (temporary != std::string::npos) {
            removeStaleTemporaries(path.substr(0, temporary));
            continue;
        }
        const std::string entry = entryOf(path);
        if (entry.empty()) continue;
        const int64_t claimedAt = std::atoll(path.c_str() + path.rfind(CLAIM_MARK) + sizeof CLAIM_MARK - 1);
        if (now - claimedAt > STALE_CLAIM_SECONDS || claimedAt - now > STALE_CLAIM_SECONDS)
            renamed(path, entry);
    }
}

// A new journal for this run in <data>/journal/, and the oldest runs' journals gone.
std::string newRunJournal(const std::string& data) {
    const std::string folder = data + "/journal";
    const std::string path =
        folder + "/run-" + timeText("%Y%m%d-%H%M%S") + "-" + std::to_string(processId()) + ".journal";
    if (!makeFoldersFor(path)) return "";
    std::vector<std::string> runs;
    std::error_code error;
    for (const fs::directory_entry& file : fs::directory_iterator(folder, error)) {
        const std::string name = file.path().filename().string();
        if (name.compare(0, 4, "run-") == 0 && name.size() > 8 &&
            name.compare(name.size() - 8, 8, ".journal") == 0)
            runs.push_back(file.path().string());
    }
    // The names begin with the time, so they sort oldest first.
    std::sort(runs.begin(), runs.end());
    for (size_t i = 0; i + KEPT_JOURNALS < runs.size() + 1; ++i) fs::remove(runs[i], error);
    return path;
}

// The journal so far, compressed, into `bytes` and into a new outbox entry at `path` (claimed for this
// game's send when `claimed`). False when there is nothing to send; `kept` says whether the entry was made.
bool keepRun(bool claimed, std::string* path, std::string* bytes, bool* kept) {
    *kept = false;
    const std::string journal = platformJournalOnDisk();
    if (journal.empty()) {
        logLine(board.data, "the run's journal was not recorded, so the race cannot go to the record board");
        return false;
    }
    std::string why;
    if (!gzipFile(journal, MAX_JOURNAL_BYTES, bytes, &why)) {
        logLine(board.data, "the journal " + journal + " cannot be sent: " + why);
        return false;
    }
    const std::string entry = newEntry(board.data);
    *path = claimed ? claimOf(entry) : entry;
    *kept = makeFoldersFor(*path) && replaceFile(*path, bytes->data(), bytes->size(), &why);
    if (!*kept) logLine(board.data, "the race could not be kept in the outbox: " + why);
    return true;
}

}  // namespace

std::string outboxFolder(const std::string& dataFolder) {
    return dataFolder + "/outbox";
}

std::string boardLogPath(const std::string& dataFolder) {
    return dataFolder + "/zarvola.log";
}

std::string racesUrlOf(const std::string& address) {
    std::string url = address;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + "/api/races";
}

void sendOutbox(const std::string& racesUrl, const std::string& dataFolder) {
    const std::string folder = outboxFolder(dataFolder);
    tidyOutbox(folder);
    auto entries = std::make_shared<std::vector<std::string>>();
    std::error_code error;
    for (const fs::directory_entry& file : fs::directory_iterator(folder, error))
        if (isEntry(file.path().filename().string())) entries->push_back(file.path().string());
    std::sort(entries->begin(), entries->end());
    if (!entries->empty())
        logLine(dataFolder, std::to_string(entries->size()) + " race(s) in the outbox go to " + racesUrl);
    sendEntries(racesUrl, dataFolder, entries, 0);
}

void startRecordBoard() {
    board = Board();
    if (settings.board.empty()) return;
    board.racesUrl = racesUrlOf(settings.board);
    board.data = userDataFolder();
    if (board.data.empty() || !makeFoldersFor(outboxFolder(board.data) + "/")) {
        logLine("", "no folder for the record board's outbox (" + board.data +
                        "; is HOME set?): races are not sent");
        return;
    }
    board.active = true;
    const std::string journal = newRunJournal(board.data);
    if (!journal.empty()) platformRecordJournal(journal);
    sendOutbox(board.racesUrl, board.data);
}

void recordBoardRaceSaved() {
    if (board.active) board.framesToSend = FRAMES_AFTER_SAVE;
}

void serviceRecordBoard() {
    if (board.framesToSend == 0 || --board.framesToSend > 0) return;
    std::string claim, bytes;
    bool kept = false;
    // Without its copy in the outbox the race is still sent: only a failure would lose it.
    if (keepRun(true, &claim, &bytes, &kept))
        sendClaim(board.racesUrl, board.data, claim, std::move(bytes), nullptr);
}

void finishRecordBoard() {
    if (!board.active) return;
    if (board.framesToSend > 0) {
        // Quit before the frame that sends: the whole journal waits for the next start.
        std::string entry, bytes;
        bool kept = false;
        if (keepRun(false, &entry, &bytes, &kept) && kept)
            logLine(board.data, "the game quit before the race was sent; it waits in the outbox");
        board.framesToSend = 0;
    }
    if (platformPostsFinished(QUIT_WAIT_MS)) return;
    // The sends still under way end with the game: their entries go back to the outbox for the next start.
    // Should one of them have reached the board after all, the same bytes sent again are the same race there.
    logLine(board.data, "a race was still being sent as the game quit; it waits in the outbox");
    std::lock_guard<std::mutex> hold(shared().lock);
    for (const std::string& claim : shared().claims) renamed(claim, entryOf(claim));
    shared().claims.clear();
}
