// The search commands of the UCI front-end. A go runs think on a worker thread; when the
// search has a time limit a timer thread sets StopSearch once the time is up, as the
// application's clock does. The worker answers with exactly one bestmove and takes the move
// that think played back off the position, which the GUI sets anew before every go.
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/board/chess_engine.h"
#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/board/search_tables.h"
#include "engine/movegen/move.h"
#include "engine/notation/fen.h"
#include "engine/search/bench_positions.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"
#include "uci/uci.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// Deepest iteration the front-end asks for: the table keeps depths in one byte of whole
// plies taken from the low 8 bits of the depth in units, so deeper iterations would wrap.
constexpr int MaxUciDepth = 20;
constexpr int BenchDepth = 7;

// Time kept back from every move for the stop to take effect and the answer to arrive.
constexpr int64_t MoveOverheadMs = 30;
// Moves the remaining time is shared over when the GUI does not say.
constexpr int64_t DefaultMovesToGo = 30;
constexpr int64_t MaxMovesToGo = 40;

constexpr int DefaultHashMegabytes = 16;
constexpr int MinHashMegabytes = 1;
constexpr int MaxHashMegabytes = 4096;

ChessEngine& engineObject() {
    static ChessEngine engine;  // the start-up has already run: this only makes the object
    return engine;
}

// Large tables on 2 MB pages where the system offers them: a probe then seldom misses the
// address translation cache as well as the data cache. Freed with free() like any other.
void* allocateOnLargePages(size_t bytes) {
    constexpr size_t LargePage = size_t(2) << 20;
    if (bytes < LargePage) return std::malloc(bytes);
    void* memory = nullptr;
    if (posix_memalign(&memory, LargePage, (bytes + LargePage - 1) / LargePage * LargePage) != 0)
        return nullptr;
    madvise(memory, bytes, MADV_HUGEPAGE);  // only advice: without it the table works the same
    return memory;
}

// The UCI table size; allocated on first use so that `Hash` given before the first go or
// bench does not allocate twice.
int hashMegabytes = DefaultHashMegabytes;
bool hashSized = false;

int32_t entriesForMegabytes(int megabytes) {
    uint64_t bytes = uint64_t(megabytes) << 20;
    uint64_t entries = bytes / (2 * sizeof(HashEntry));
    int32_t power = 2;
    while (uint64_t(power) * 2 <= entries && power < (1 << 30)) power *= 2;
    return power;
}

// Sizes the table for `megabytes`; on failure keeps the start-up size. Only between searches.
bool sizeHashTable(int megabytes, UciOutput& out) {
    setSearchTableAllocator(allocateOnLargePages);
    bool ok = allocateSearchTables(entriesForMegabytes(megabytes));
    if (!ok) {
        out.line("info string not enough memory for the hash table, using the small table");
        ok = allocateSearchTables(DefaultHashTableSize);
    }
    if (!ok) {
        clearSearchFlags(UseHashTable);  // no table at all: the search goes without
        out.line("info string the search runs without a hash table");
    }
    clearHashTables();
    hashSized = true;
    return ok;
}

void ensureHashTable(UciOutput& out) {
    if (!hashSized) sizeHashTable(hashMegabytes, out);
}

// What one go asks for.
struct GoLimits {
    int depth = 0;
    int64_t moveTime = -1;
    int64_t time[2] = {-1, -1};
    int64_t increment[2] = {0, 0};
    int64_t movesToGo = 0;
    bool infinite = false;
};

bool readNumber(std::string_view word, int64_t& value) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

std::vector<std::string_view> splitArguments(std::string_view args) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < args.size()) {
        while (i < args.size() && (args[i] == ' ' || args[i] == '\t')) ++i;
        size_t start = i;
        while (i < args.size() && args[i] != ' ' && args[i] != '\t') ++i;
        if (i > start) words.push_back(args.substr(start, i - start));
    }
    return words;
}

std::string shortened(std::string_view word) {
    std::string text;
    for (size_t i = 0; i < word.size() && i < 40; ++i) {
        unsigned char c = static_cast<unsigned char>(word[i]);
        text.push_back(c >= 0x20 && c < 0x7F ? char(c) : '?');
    }
    return text;
}

// Reads the go arguments; words it does not use are reported and skipped.
GoLimits parseGo(std::string_view args, UciOutput& out) {
    GoLimits limits;
    std::vector<std::string_view> words = splitArguments(args);
    for (size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        if (word == "infinite") {
            limits.infinite = true;
            continue;
        }
        if (word == "ponder") continue;  // no Ponder option is offered; searched as a normal go
        int64_t* target = nullptr;
        if (word == "depth")
            target = nullptr;
        else if (word == "movetime")
            target = &limits.moveTime;
        else if (word == "wtime")
            target = &limits.time[White];
        else if (word == "btime")
            target = &limits.time[Black];
        else if (word == "winc")
            target = &limits.increment[White];
        else if (word == "binc")
            target = &limits.increment[Black];
        else if (word == "movestogo")
            target = &limits.movesToGo;
        else if (word == "nodes" || word == "mate") {
            out.line("info string go " + shortened(word) + " is not supported, ignored");
            ++i;
            continue;
        } else {
            out.line("info string go: unexpected word " + shortened(word));
            continue;
        }
        int64_t value = 0;
        if (i + 1 >= words.size() || !readNumber(words[i + 1], value)) {
            out.line("info string go " + shortened(word) + " needs a number");
            continue;
        }
        ++i;
        if (word == "depth")
            limits.depth = int(std::clamp<int64_t>(value, 1, MaxUciDepth));
        else
            *target = value < 0 ? 0 : value;
    }
    return limits;
}

// The time this move may use, in milliseconds, or -1 for no limit.
int64_t timeBudget(const GoLimits& limits, Side us) {
    if (limits.infinite) return -1;
    int64_t budget = -1;
    if (limits.time[us] >= 0) {
        int64_t remaining = limits.time[us];
        int64_t movesToGo =
            limits.movesToGo > 0 ? std::min(limits.movesToGo, MaxMovesToGo) : DefaultMovesToGo;
        int64_t share = remaining / movesToGo + limits.increment[us] * 3 / 4;
        // Never more than what is left after the overhead, and never all of a short clock.
        int64_t usable = std::max(remaining - MoveOverheadMs, remaining / 4);
        budget = std::min(share, usable);
    }
    if (limits.moveTime >= 0) {
        int64_t fixed = std::max<int64_t>(limits.moveTime - MoveOverheadMs / 3, 1);
        budget = budget < 0 ? fixed : std::min(budget, fixed);
    }
    return budget < 0 ? -1 : std::max<int64_t>(budget, 1);
}

// The search in flight. The mutex guards the two flags; the thread objects belong to the
// protocol thread alone.
struct SearchSession {
    std::thread worker;
    std::thread timer;
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    bool stopRequested = false;
    bool infinite = false;
};
SearchSession session;
std::atomic<bool> running{false};

UciOutput* reportOutput = nullptr;  // written before a worker starts, read only by it

std::string scoreText(int32_t score) {
    if (score > MateThreshold) return "mate " + std::to_string((32769 - score) / 2);
    if (score < -MateThreshold) return "mate -" + std::to_string((score + 32769) / 2);
    return "cp " + std::to_string(score);
}

void reportIteration(const IterationReport& report) {
    if (!reportOutput) return;
    int64_t time = report.milliseconds;
    uint64_t nps = time > 0 ? report.nodes * 1000 / uint64_t(time) : report.nodes * 1000;
    std::string text = "info depth " + std::to_string(report.depth) + " score " + scoreText(report.score) +
                       " nodes " + std::to_string(report.nodes) + " nps " + std::to_string(nps) + " time " +
                       std::to_string(time);
    if (report.pvLength > 0) {
        text += " pv";
        char move[8];
        for (int i = 0; i < report.pvLength; ++i) {
            text += ' ';
            text += moveToCoordinates(report.pv[i], move);
        }
    }
    reportOutput->line(text);
}

// Runs think for the side to move and leaves the position as it was. Returns the move
// think played, or 0 when it had none to play.
Move thinkAndTakeBack() {
    pos.computerSide = pos.sideToMove;  // the engine plays whoever is to move at go
    clearSearchFlags(GameOver);         // each go judges its position afresh
    int32_t top = pos.stackTop;
    think(engineObject());
    Move played = 0;
    if (pos.stackTop > top) {
        played = pos.gameStack[pos.stackTop].move;
        unmakeMove(pos.sideToMove, played);
    }
    clearSearchFlags(GameOver);
    return played;
}

void workerMain(UciOutput* out) {
    Move played = thinkAndTakeBack();
    std::unique_lock<std::mutex> lock(session.mutex);
    // In infinite mode the answer waits for stop, even when the search ended on its own.
    if (session.infinite) session.changed.wait(lock, [] { return session.stopRequested; });
    char text[8];
    out->line(std::string("bestmove ") + (played ? moveToCoordinates(played, text) : "0000"));
    session.finished = true;
    running.store(false);
    session.changed.notify_all();
}

// Keeps the stop request standing until the worker has finished: think clears StopSearch
// as it starts, so a request that comes just before that must be given again.
void holdStopUntilFinished(std::unique_lock<std::mutex>& lock) {
    while (!session.finished) {
        setSearchFlags(StopSearch);
        session.changed.wait_for(lock, Milliseconds(1), [] { return session.finished; });
    }
}

void timerMain(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(session.mutex);
    if (session.changed.wait_until(lock, deadline, [] { return session.finished; })) return;
    holdStopUntilFinished(lock);
}

void joinThreads() {
    if (session.worker.joinable()) session.worker.join();
    if (session.timer.joinable()) session.timer.join();
}

}  // namespace

void startGo(std::string_view args, UciOutput& out) {
    stopSearchAndWait();
    ensureHashTable(out);
    GoLimits limits = parseGo(args, out);
    Side us = pos.sideToMove;
    int64_t budget = timeBudget(limits, us);
    depthLimit = limits.depth > 0 ? limits.depth : MaxUciDepth;

    session.finished = false;
    session.stopRequested = false;
    session.infinite = limits.infinite;
    reportOutput = &out;
    setIterationReporter(reportIteration);
    running.store(true);
    Clock::time_point start = Clock::now();
    session.worker = std::thread(workerMain, &out);
    if (budget >= 0) session.timer = std::thread(timerMain, start + Milliseconds(budget));
}

void stopSearchAndWait() {
    if (!session.worker.joinable()) return;
    {
        std::unique_lock<std::mutex> lock(session.mutex);
        session.stopRequested = true;
        session.changed.notify_all();
        holdStopUntilFinished(lock);
    }
    joinThreads();
}

void waitForSearch() {
    if (!session.worker.joinable()) return;
    session.worker.join();
    joinThreads();
}

bool searchRunning() {
    return running.load();
}

bool setOption(std::string_view name, std::string_view value, UciOutput& out) {
    if (name != "Hash") return false;
    int64_t megabytes = 0;
    if (!readNumber(value, megabytes) || megabytes < MinHashMegabytes || megabytes > MaxHashMegabytes) {
        out.line("info string Hash needs a whole number of megabytes from " +
                 std::to_string(MinHashMegabytes) + " to " + std::to_string(MaxHashMegabytes));
        return true;
    }
    stopSearchAndWait();
    hashMegabytes = int(megabytes);
    sizeHashTable(hashMegabytes, out);
    return true;
}

void printOptions(UciOutput& out) {
    out.line("option name Hash type spin default " + std::to_string(DefaultHashMegabytes) + " min " +
             std::to_string(MinHashMegabytes) + " max " + std::to_string(MaxHashMegabytes));
}

// bench [depth]: every bench position searched to a fixed depth from fresh tables.
void runBench(std::string_view args, UciOutput& out) {
    stopSearchAndWait();
    int depth = BenchDepth;
    std::vector<std::string_view> words = splitArguments(args);
    if (!words.empty()) {
        int64_t value = 0;
        if (!readNumber(words[0], value) || value < 1 || value > MaxUciDepth) {
            out.line("info string bench depth must be from 1 to " + std::to_string(MaxUciDepth));
            return;
        }
        depth = int(value);
    }
    ensureHashTable(out);
    setIterationReporter(nullptr);
    int32_t savedDepthLimit = depthLimit;
    depthLimit = depth;

    uint64_t totalNodes = 0;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < benchPositionCount; ++i) {
        char reason[80];
        if (!setPositionFromFen(benchPositions[i], reason, sizeof reason)) {  // also clears the tables
            out.line("info string bench position " + std::to_string(i + 1) + " refused: " + reason);
            continue;
        }
        thinkAndTakeBack();
        totalNodes += searchNodes;
        out.line("info string position " + std::to_string(i + 1) + "/" + std::to_string(benchPositionCount) +
                 " nodes " + std::to_string(searchNodes));
    }
    int64_t elapsed = std::chrono::duration_cast<Milliseconds>(Clock::now() - start).count();

    depthLimit = savedDepthLimit;
    setPositionFromFen(StartFen);
    out.line("");
    out.line("Total time (ms): " + std::to_string(elapsed));
    out.line("Nodes searched: " + std::to_string(totalNodes));
    out.line("Nodes/second: " +
             std::to_string(elapsed > 0 ? totalNodes * 1000 / uint64_t(elapsed) : totalNodes));
}
