// The work of the UCI front-end that runs on its worker thread: searches (go), perft and the
// bench, so that the protocol thread stays free to answer isready and to pass on stop,
// ponderhit and quit. When a search has a time limit a timer thread sets StopSearch once the
// time is up, as the application's clock does. A search answers with exactly one bestmove
// and takes the move that think played back off the position, which the GUI sets anew
// before every go.
//
// The search is the game's own; the front-end only uses its hooks: the pause (node limit,
// the periodic progress line), the root-move report (currmove), the iteration report (info
// lines) and the analysis settings (MultiPV, searchmoves, the mate length of go mate).
#include <algorithm>
#include <atomic>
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
#include "engine/board/table_memory.h"
#include "engine/eval/pawn_hash.h"
#include "engine/movegen/move.h"
#include "engine/movegen/movegen.h"
#include "engine/movegen/perft.h"
#include "engine/notation/fen.h"
#include "engine/notation/notation.h"
#include "engine/search/bench_positions.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"
#include "engine/search/transposition.h"
#include "uci/large_pages.h"
#include "uci/uci.h"
#include "uci/uci_text.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// Deepest iteration the front-end asks for: the search's per-ply tables end at MaxPly, where
// a line is scored statically, so deeper iterations would search nothing new.
constexpr int MaxUciDepth = MaxPly;
constexpr int BenchDepth = 7;
constexpr int MaxBenchDepth = 20;

// Moves the remaining time is shared over when the GUI does not say.
constexpr int64_t DefaultMovesToGo = 30;
constexpr int64_t MaxMovesToGo = 40;
// The most of the remaining clock one move may plan to use (before the overhead comes off).
constexpr int64_t MaxClockPercent = 80;

constexpr int DefaultHashMegabytes = 16;
constexpr int MinHashMegabytes = 1;
constexpr int MaxHashMegabytes = 4096;
// Time taken off every budget for the GUI's or the network's lag.
constexpr int64_t DefaultMoveOverheadMs = 10;
constexpr int64_t MaxMoveOverheadMs = 5000;

// A search that has run this long reports its current root move and, once per interval,
// its progress.
constexpr Milliseconds ProgressInterval{1000};
// The clock is read at every 1024th pause only.
constexpr unsigned ProgressCheckMask = 1023;
// Table entries per side looked at for hashfull.
constexpr int32_t HashFullSample = 500;

struct UciOptions {
    int hashMegabytes = DefaultHashMegabytes;
    bool hashSized = false;  // sized at the first isready, Hash or go, so Hash before it costs nothing
    int64_t moveOverhead = DefaultMoveOverheadMs;
    int multiPv = 1;
    bool ponder = false;  // only announced: bestmove always names the move to ponder on
};
UciOptions options;

ChessEngine& engineObject() {
    static ChessEngine engine;  // the start-up has already run: this only makes the object
    return engine;
}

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
    options.hashSized = true;
    return ok;
}

void ensureHashTable(UciOutput& out) {
    if (!options.hashSized) sizeHashTable(options.hashMegabytes, out);
}

// What one go asks for.
struct GoLimits {
    int depth = 0;
    int64_t nodes = 0;  // 0: no node limit
    int mate = 0;       // 0: no mate search
    int64_t moveTime = -1;
    int64_t time[2] = {-1, -1};
    int64_t increment[2] = {0, 0};
    int64_t movesToGo = 0;
    bool infinite = false;
    bool ponder = false;
    std::vector<std::string_view> searchMoves;
};

bool isGoKeyword(std::string_view word) {
    for (const char* keyword : {"searchmoves", "ponder", "wtime", "btime", "winc", "binc", "movestogo",
                                "depth", "nodes", "mate", "movetime", "infinite"})
        if (word == keyword) return true;
    return false;
}

// The number a go keyword takes, or nullptr for a keyword without one.
int64_t* numberTarget(std::string_view word, GoLimits& limits, int64_t& scratch) {
    if (word == "movetime") return &limits.moveTime;
    if (word == "wtime") return &limits.time[White];
    if (word == "btime") return &limits.time[Black];
    if (word == "winc") return &limits.increment[White];
    if (word == "binc") return &limits.increment[Black];
    if (word == "movestogo") return &limits.movesToGo;
    if (word == "nodes") return &limits.nodes;
    if (word == "depth" || word == "mate") return &scratch;
    return nullptr;
}

// Reads the go arguments; words it does not use are reported and skipped.
GoLimits parseGo(std::string_view args, UciOutput& out) {
    GoLimits limits;
    const std::vector<std::string_view> words = splitWords(args);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "infinite") {
            limits.infinite = true;
            continue;
        }
        if (word == "ponder") {
            limits.ponder = true;
            continue;
        }
        if (word == "searchmoves") {
            while (i + 1 < words.size() && !isGoKeyword(words[i + 1]))
                limits.searchMoves.push_back(words[++i]);
            continue;
        }
        int64_t scratch = 0;
        int64_t* target = numberTarget(word, limits, scratch);
        if (target == nullptr) {
            out.line("info string go: unexpected word " + printable(word));
            continue;
        }
        int64_t value = 0;
        if (i + 1 >= words.size() || !readNumber(words[i + 1], value)) {
            out.line("info string go " + printable(word) + " needs a number");
            continue;
        }
        ++i;
        if (word == "depth") {
            limits.depth = int(std::clamp<int64_t>(value, 1, MaxUciDepth));
            if (value > MaxUciDepth)
                out.line("info string go depth " + std::to_string(value) + " is cut to " +
                         std::to_string(MaxUciDepth) + ", the deepest search");
        } else if (word == "mate")
            limits.mate = int(std::clamp<int64_t>(value, 1, MaxPly));
        else
            *target = value < 0 ? 0 : value;
    }
    return limits;
}

// The legal moves among `texts` become the root moves the search may choose from; the
// others are reported and left out.
void restrictRootMoves(const std::vector<std::string_view>& texts, UciOutput& out) {
    allowedRootMoveCount = 0;
    for (std::string_view word : texts) {
        const std::string text(word);
        const ScoredMove* entry = text.find('\0') == std::string::npos ? parseMove(text.c_str()) : nullptr;
        if (entry == nullptr) {
            out.line("info string searchmoves: " + printable(word) + " is no legal move, left out");
            continue;
        }
        if (allowedRootMoveCount < MaxMultiPvLines) allowedRootMoves[allowedRootMoveCount++] = entry->move;
    }
    if (!texts.empty() && allowedRootMoveCount == 0)
        out.line("info string searchmoves: no legal move given, searching all moves");
}

// The time this move may use, in milliseconds, or -1 for no limit.
int64_t timeBudget(const GoLimits& limits, Side us) {
    if (limits.infinite) return -1;
    return moveTimeBudget(limits.time[us], limits.increment[us], limits.movesToGo, limits.moveTime,
                          options.moveOverhead);
}

// The work in flight. The mutex guards the flags; the thread objects belong to the protocol
// thread alone.
struct WorkSession {
    std::thread worker;
    std::thread timer;
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    bool stopRequested = false;
    bool infinite = false;
    bool pondering = false;          // go ponder until ponderhit or stop
    bool endsOnItsOwn = false;       // perft and bench: finite work, finished at the end of the input
    int64_t budgetAtPonderhit = -1;  // the time budget that starts with the ponderhit
};
WorkSession session;
std::atomic<bool> running{false};
std::atomic<bool> stopAsked{false};  // read by the bench between its positions

// What the hooks of the running search use: written before its worker starts, then used by
// the worker alone.
struct SearchWatch {
    UciOutput* out = nullptr;
    uint64_t nodeLimit = 0;
    Clock::time_point start;
    Clock::time_point nextProgress;
    unsigned pauses = 0;
    Move ponderLine[2] = {0, 0};  // the first two moves of the last best line
    int ponderLineLength = 0;
};
SearchWatch watch;

int64_t elapsedMs() {
    return std::chrono::duration_cast<Milliseconds>(Clock::now() - watch.start).count();
}

uint64_t nodesPerSecond(uint64_t nodes, int64_t milliseconds) {
    return milliseconds > 0 ? nodes * 1000 / uint64_t(milliseconds) : nodes * 1000;
}

// Permille of the table in use, from its first entries.
int hashFullPermille() {
    if (hashTable[White] == nullptr || hashTableSize == 0) return 0;
    const int32_t sample = std::min(hashTableSize, HashFullSample);
    int used = 0;
    for (Side side : {White, Black})
        for (int32_t i = 0; i < sample; ++i) used += hashTable[side][i].bound != 0;
    return used * 1000 / (2 * sample);
}

// A mate score in moves: positive when the side to move mates, negative when it is mated.
// Mated at ply p scores matedAt(p), so the distance in plies is recovered from matedAt(0).
int mateInMoves(int32_t score) {
    if (score > 0) return (-matedAt(0) - score) / 2;
    return -((score - matedAt(0)) / 2);
}

std::string scoreText(int32_t score) {
    if (isMateScore(score)) return "mate " + std::to_string(mateInMoves(score));
    return "cp " + std::to_string(score);
}

std::string coordinates(Move move) {
    char text[8];
    return moveToCoordinates(move, text);
}

std::string statistics(uint64_t nodes, int64_t time) {
    return " nodes " + std::to_string(nodes) + " nps " + std::to_string(nodesPerSecond(nodes, time)) +
           " hashfull " + std::to_string(hashFullPermille()) + " time " + std::to_string(time);
}

// The seldepth of an info line at `depth`: the deepest ply a node has reached, and at least
// the depth itself. Answers from the hash table stand for the plies below them, so an
// iteration that follows a search of the same game may reach fewer plies than its depth.
int selectiveDepth(int depth, int deepestReached) {
    return std::max(depth, deepestReached);
}

void reportIteration(const IterationReport& report) {
    static const char* const boundText[] = {"", " lowerbound", " upperbound"};
    std::string text = "info depth " + std::to_string(report.depth) + " seldepth " +
                       std::to_string(selectiveDepth(report.depth, report.selectiveDepth)) + " multipv " +
                       std::to_string(report.line) + " score " + scoreText(report.score) +
                       boundText[report.bound] + statistics(report.nodes, report.milliseconds);
    if (report.pvLength > 0) {
        text += " pv";
        for (int i = 0; i < report.pvLength; ++i) text += ' ' + coordinates(report.pv[i]);
    }
    watch.out->line(text);
    if (report.line != 1) return;
    watch.ponderLineLength = std::min(report.pvLength, 2);
    for (int i = 0; i < watch.ponderLineLength; ++i) watch.ponderLine[i] = report.pv[i];
}

void reportRootMove(Move move, int number) {
    if (Clock::now() - watch.start < ProgressInterval) return;
    watch.out->line("info depth " + std::to_string(iterationDepth / OnePly) + " currmove " +
                    coordinates(move) + " currmovenumber " + std::to_string(number));
}

// The search's totals so far: about once a second, and as it ends (GUIs show these after
// a stop).
void reportTotals() {
    const int depth = iterationDepth / OnePly;
    watch.out->line("info depth " + std::to_string(depth) + " seldepth " +
                    std::to_string(selectiveDepth(depth, deepestPly - 1)) +
                    statistics(searchNodes, elapsedMs()));
}

// After every searched move: the node limit, and about once a second a progress line.
void pauseForLimits() {
    if (watch.nodeLimit != 0 && searchNodes >= watch.nodeLimit) setSearchFlags(StopSearch);
    if ((++watch.pauses & ProgressCheckMask) != 0) return;
    const Clock::time_point now = Clock::now();
    if (now < watch.nextProgress) return;
    watch.nextProgress = now + ProgressInterval;
    reportTotals();
}

// The hooks and settings of a plain search, as the game plays it (the bench uses these).
void useGameSearch() {
    setIterationReporter(nullptr);
    setRootMoveReporter(nullptr);
    setSearchPause(nullptr);
    multiPvLines = 1;
    allowedRootMoveCount = 0;
    mateSearchMoves = 0;
}

// Runs think for the side to move and leaves the position as it was. Returns the move
// think played, or 0 when it had none to play.
Move thinkAndTakeBack() {
    pos.computerSide = pos.state.sideToMove;  // the engine plays whoever is to move at go
    clearSearchFlags(GameOver);               // each go judges its position afresh
    int32_t top = pos.stackTop;
    think(engineObject());
    Move played = 0;
    if (pos.stackTop > top) {
        played = pos.gameStack[pos.stackTop].move;
        unmakeMove(pos.state.sideToMove, played);
    }
    clearSearchFlags(GameOver);
    return played;
}

// The reply the hash table holds for the position after `played`, if it is legal there;
// 0 otherwise. Runs on the worker thread, which owns the position until it answers.
Move hashedReply(Move played) {
    const Side us = pos.state.sideToMove;
    makeMove(us, played);
    const Move stored = hashMoveOf(us ^ 1) & MoveIdentityMask;
    Move reply = 0;
    if (stored) {
        startPly(1);
        generateAllMoves(1);
        removeIllegalMoves(1);
        for (const ScoredMove* entry = plyMoves[1]; entry < plyMoves[2]; ++entry)
            if ((entry->move & MoveIdentityMask) == stored) reply = entry->move;
    }
    unmakeMove(us ^ 1, played);
    return reply;
}

// The move to ponder on after `played`: the second move of the last best line when that
// line starts with it, else the reply the hash table holds. A stop can end an iteration
// after its best move changed but before the new line was reported.
Move ponderMoveAfter(Move played) {
    const bool lineStartsWithIt = watch.ponderLineLength == 2 &&
                                  (watch.ponderLine[0] & MoveIdentityMask) == (played & MoveIdentityMask);
    return lineStartsWithIt ? watch.ponderLine[1] : hashedReply(played);
}

std::string bestmoveText(Move played, Move ponder) {
    if (!played) return "bestmove 0000";
    std::string text = "bestmove " + coordinates(played);
    if (ponder) text += " ponder " + coordinates(ponder);
    return text;
}

void finishWork(std::unique_lock<std::mutex>&) {
    session.finished = true;
    running.store(false);
    session.changed.notify_all();
}

void searchWorker(UciOutput* out) {
    Move played = thinkAndTakeBack();
    const Move ponder = played ? ponderMoveAfter(played) : 0;
    reportTotals();
    std::unique_lock<std::mutex> lock(session.mutex);
    // In infinite mode and while pondering the answer waits, even when the search ended on
    // its own: for stop, or for the ponderhit of a search with limits.
    session.changed.wait(lock,
                         [] { return session.stopRequested || (!session.infinite && !session.pondering); });
    out->line(bestmoveText(played, ponder));
    finishWork(lock);
}

// One line per root move with its count, then the total. A stop ends it early: the count so
// far goes into an info string only, so that no script takes it for the total.
void perftWorker(int depth, UciOutput* out) {
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    const Side us = pos.state.sideToMove;
    uint64_t total = 0;
    bool stopped = false;
    for (ScoredMove* entry = plyMoves[1]; entry < plyMoves[2] && !stopped; ++entry) {
        Move move = entry->move;
        makeMove(us, move);
        const uint64_t nodes = perft(depth - 1, 2);
        unmakeMove(us ^ 1, move);
        stopped = searchFlagSet(StopSearch);
        total += nodes;
        if (!stopped) out->line(coordinates(move) + ": " + std::to_string(nodes));
    }
    if (stopped) {
        out->line("info string perft stopped: " + std::to_string(total) + " nodes counted so far");
    } else {
        out->line("");
        out->line("Nodes searched: " + std::to_string(total));
    }
    std::unique_lock<std::mutex> lock(session.mutex);
    finishWork(lock);
}

// Every bench position searched to a fixed depth from fresh tables. A stop ends it within
// the position being searched; the totals so far go into an info string only, so that the
// signature line appears only for the whole bench.
void benchWorker(int depth, UciOutput* out) {
    int32_t savedDepthLimit = depthLimit;
    depthLimit = depth;
    uint64_t totalNodes = 0;
    Clock::time_point start = Clock::now();
    int searched = 0;
    for (int i = 0; i < benchPositionCount && !stopAsked.load(); ++i) {
        char reason[80];
        if (!setPositionFromFen(benchPositions[i], reason, sizeof reason)) {  // also clears the tables
            out->line("info string bench position " + std::to_string(i + 1) + " refused: " + reason);
            continue;
        }
        thinkAndTakeBack();
        if (stopAsked.load()) break;
        ++searched;
        totalNodes += searchNodes;
        out->line("info string position " + std::to_string(i + 1) + "/" + std::to_string(benchPositionCount) +
                  " nodes " + std::to_string(searchNodes));
    }
    int64_t elapsed = std::chrono::duration_cast<Milliseconds>(Clock::now() - start).count();
    depthLimit = savedDepthLimit;
    setPositionFromFen(StartFen);
    if (searched < benchPositionCount && stopAsked.load()) {
        out->line("info string bench stopped: " + std::to_string(totalNodes) + " nodes in " +
                  std::to_string(searched) + " whole positions");
    } else {
        out->line("");
        out->line("Total time (ms): " + std::to_string(elapsed));
        out->line("Nodes searched: " + std::to_string(totalNodes));
        out->line("Nodes/second: " + std::to_string(nodesPerSecond(totalNodes, elapsed)));
    }
    std::unique_lock<std::mutex> lock(session.mutex);
    finishWork(lock);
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

// Resets the session for new work on the worker thread.
void beginWork() {
    settleWork();
    session.finished = false;
    session.stopRequested = false;
    session.infinite = false;
    session.pondering = false;
    session.budgetAtPonderhit = -1;
    session.endsOnItsOwn = false;
    stopAsked.store(false);
    running.store(true);
}

}  // namespace

int64_t moveTimeBudget(int64_t remaining, int64_t increment, int64_t movesToGo, int64_t moveTime,
                       int64_t overhead) {
    if (remaining < 0 && moveTime < 0) return -1;
    int64_t budget = INT64_MAX;
    if (remaining >= 0) {
        const int64_t moves = movesToGo > 0 ? std::min(movesToGo, MaxMovesToGo) : DefaultMovesToGo;
        const int64_t share = remaining / moves + increment * 3 / 4;
        // Never more than 80 % of the clock less the overhead: the last move of a period (where
        // the share is the whole clock) and a short clock keep a margin for a loaded machine
        // or a slow link to the GUI.
        const int64_t cap = remaining * MaxClockPercent / 100 - overhead;
        budget = std::min(share - overhead, cap);
    }
    if (moveTime >= 0) budget = std::min(budget, moveTime - overhead);
    return std::max<int64_t>(budget, 1);
}

void prepareTables(UciOutput& out) {
    if (!searchRunning()) ensureHashTable(out);
}

void startGo(std::string_view args, UciOutput& out) {
    settleWork();
    // The GUI's clock runs from the go: a table still to be sized takes its time off the budget.
    const Clock::time_point start = Clock::now();
    ensureHashTable(out);
    const GoLimits limits = parseGo(args, out);
    const int64_t budget = timeBudget(limits, pos.state.sideToMove);
    restrictRootMoves(limits.searchMoves, out);
    multiPvLines = options.multiPv;
    mateSearchMoves = limits.mate;  // go mate N deepens until a mate in at most N moves
    depthLimit = limits.depth > 0 ? limits.depth : MaxUciDepth;

    beginWork();
    session.infinite = limits.infinite;
    session.pondering = limits.ponder;
    session.budgetAtPonderhit = budget;
    watch = SearchWatch{};
    watch.out = &out;
    watch.nodeLimit = uint64_t(limits.nodes);
    watch.start = start;
    watch.nextProgress = watch.start + ProgressInterval;
    setIterationReporter(reportIteration);
    setRootMoveReporter(reportRootMove);
    setSearchPause(pauseForLimits);
    session.worker = std::thread(searchWorker, &out);
    if (budget >= 0 && !limits.ponder)
        session.timer = std::thread(timerMain, watch.start + Milliseconds(budget));
}

void startPerft(int depth, UciOutput& out) {
    beginWork();
    clearSearchFlags(StopSearch);  // perft stops on it, and the last search may have left it set
    session.endsOnItsOwn = true;
    session.worker = std::thread(perftWorker, depth, &out);
}

// bench [depth]: the game's search, without the front-end's hooks.
bool startBench(std::string_view args, UciOutput& out) {
    settleWork();
    int depth = BenchDepth;
    const std::vector<std::string_view> words = splitWords(args);
    if (!words.empty()) {
        int64_t value = 0;
        if (words.size() > 1 || !readNumber(words[0], value) || value < 1 || value > MaxBenchDepth) {
            out.line("info string bench depth must be from 1 to " + std::to_string(MaxBenchDepth));
            return false;
        }
        depth = int(value);
    }
    ensureHashTable(out);
    beginWork();
    useGameSearch();
    session.endsOnItsOwn = true;
    session.worker = std::thread(benchWorker, depth, &out);
    return true;
}

void ponderHit() {
    std::unique_lock<std::mutex> lock(session.mutex);
    if (!session.worker.joinable() || !session.pondering) return;
    session.pondering = false;
    if (session.budgetAtPonderhit >= 0 && !session.timer.joinable())
        session.timer = std::thread(timerMain, Clock::now() + Milliseconds(session.budgetAtPonderhit));
    session.changed.notify_all();
}

void stopSearchAndWait() {
    if (!session.worker.joinable()) return;
    {
        std::unique_lock<std::mutex> lock(session.mutex);
        session.stopRequested = true;
        stopAsked.store(true);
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

void settleWork() {
    finishAtEndOfInput(false);
}

void finishAtEndOfInput(bool waitForSearches) {
    if (waitForSearches || session.endsOnItsOwn)
        waitForSearch();
    else
        stopSearchAndWait();
}

bool searchRunning() {
    return running.load();
}

namespace {

// A spin option's value: a whole number from min to max, or an info string saying so.
bool readSpin(std::string_view name, std::string_view value, int64_t min, int64_t max, int64_t& result,
              UciOutput& out) {
    if (readNumber(value, result) && result >= min && result <= max) return true;
    out.line("info string " + std::string(name) + " needs a whole number from " + std::to_string(min) +
             " to " + std::to_string(max));
    return false;
}

}  // namespace

bool setOption(std::string_view name, std::string_view value, UciOutput& out) {
    int64_t number = 0;
    if (sameIgnoringCase(name, "Hash")) {
        if (!readSpin("Hash", value, MinHashMegabytes, MaxHashMegabytes, number, out)) return true;
        settleWork();
        options.hashMegabytes = int(number);
        sizeHashTable(options.hashMegabytes, out);
    } else if (sameIgnoringCase(name, "Clear Hash")) {
        settleWork();
        clearHashTables();
        clearPawnHashTables();
    } else if (sameIgnoringCase(name, "MultiPV")) {
        if (readSpin("MultiPV", value, 1, MaxMultiPvLines, number, out)) options.multiPv = int(number);
    } else if (sameIgnoringCase(name, "Move Overhead")) {
        if (readSpin("Move Overhead", value, 0, MaxMoveOverheadMs, number, out))
            options.moveOverhead = number;
    } else if (sameIgnoringCase(name, "Ponder")) {
        if (sameIgnoringCase(value, "true") || sameIgnoringCase(value, "false"))
            options.ponder = sameIgnoringCase(value, "true");
        else
            out.line("info string Ponder needs true or false");
    } else {
        return false;
    }
    return true;
}

void printOptions(UciOutput& out) {
    out.line("option name Hash type spin default " + std::to_string(DefaultHashMegabytes) + " min " +
             std::to_string(MinHashMegabytes) + " max " + std::to_string(MaxHashMegabytes));
    out.line("option name Clear Hash type button");
    out.line("option name Ponder type check default false");
    out.line("option name MultiPV type spin default 1 min 1 max " + std::to_string(MaxMultiPvLines));
    out.line("option name Move Overhead type spin default " + std::to_string(DefaultMoveOverheadMs) +
             " min 0 max " + std::to_string(MaxMoveOverheadMs));
}
