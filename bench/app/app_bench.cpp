// The game on the headless back end:
// - FullRepaint: one repaint of the whole window (board, history column, clock line and status
//   line) as after every key release and every clock tick, from the invalidation through the
//   paint to the layer's new screen. It should stay under 1 ms. PaintRoutine: the paint alone.
// - WholeGame: a session that plays a whole game through the keys against the computer (the
//   sides by the engine's own choice at a shallow depth), reporting the peak resident memory of
//   the process, which should stay under 32 MB, and the threads; /1 also shows the game in a
//   real window (SDL's window surface), with the time to the first frame: at most 4 threads.
// - FirstReply: the computer's first answer with its 15 s per move, with the default 1 ms pauses
//   and at full speed (--full-speed): nodes searched and depth reached.
#include <benchmark/benchmark.h>
#include <handheld_test.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/chess_app.h"
#include "app/dialogs.h"
#include "app/scramble.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"

namespace {

std::string temporaryRegistry() {
    char folder[] = "/tmp/tavrin-bench-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    setenv("XDG_CONFIG_HOME", folder, 1);
    return folder;
}

bool startGame(bool window = false) {
    if (!handheld::test::start({.window = window})) return false;
    unscrambleText(AboutText1Scrambled, AboutText1, AboutText1Units);
    unscrambleText(AboutText2Scrambled, AboutText2, AboutText2Units);
    chessApp.instance = GetModuleHandleW(nullptr);
    initInstance(chessApp.instance, SW_SHOW);
    handheld::test::runUntilIdle();
    return true;
}

// A number from /proc/self/status ("VmRSS:" in kB, "Threads:"), or -1.
double processStatus(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field));
    return -1;
}

void stopGame(const std::string& registry) {
    chessApp.stopAndWaitForSearch();
    chessApp.view.releaseBitmaps();
    handheld::test::stop();
    std::filesystem::remove_all(registry);
}

void press(UINT key) {
    handheld::test::pressKey(key);
    handheld::test::runUntilIdle();
}

void cursorTo(Square s) {
    const int column = s % 8, row = 7 - s / 8;
    while (chessApp.view.cursorColumn < column) press(VK_RIGHT);
    while (chessApp.view.cursorColumn > column) press(VK_LEFT);
    while (chessApp.view.cursorRow < row) press(VK_DOWN);
    while (chessApp.view.cursorRow > row) press(VK_UP);
}

void FullRepaint(benchmark::State& state) {
    const std::string registry = temporaryRegistry();
    startGame();
    for (int i = 0; i < 12; ++i)
        chessApp.view.addHistoryEntry(Move(12 * 64 + 28), i % 2 ? CellBlack : 0, Pawn);
    chessApp.youClock.totalSeconds = 3725;
    for (auto _ : state) {
        chessApp.repaintFlags = RepaintAll;
        chessApp.view.historyChanged = 1;
        InvalidateRect(chessApp.mainWindow, nullptr, FALSE);
        handheld::test::runUntilIdle();
    }
    stopGame(registry);
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);

// The paint routine alone, on the window's device context: what the game itself draws, without
// the layer's composition of the screen that follows every paint.
void PaintRoutine(benchmark::State& state) {
    const std::string registry = temporaryRegistry();
    startGame();
    for (int i = 0; i < 12; ++i)
        chessApp.view.addHistoryEntry(Move(12 * 64 + 28), i % 2 ? CellBlack : 0, Pawn);
    HDC dc = GetDC(chessApp.mainWindow);
    for (auto _ : state) {
        chessApp.repaintFlags = RepaintAll;
        chessApp.view.historyChanged = 1;
        chessApp.paint(dc);
    }
    ReleaseDC(chessApp.mainWindow, dc);
    stopGame(registry);
}
BENCHMARK(PaintRoutine)->Unit(benchmark::kMicrosecond);

// The user's move: one of the legal moves, drawn from a fixed sequence, so every run plays the
// same game.
Move chooseUserMove(std::mt19937& random) {
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    const long count = plyMoves[2] - plyMoves[1];
    return plyMoves[1][random() % count].move;
}

void WholeGame(benchmark::State& state) {
    const std::string registry = temporaryRegistry();
    const auto started = std::chrono::steady_clock::now();
    if (!startGame(state.range(0) == 1)) {
        state.SkipWithError("no display for the window");
        std::filesystem::remove_all(registry);
        return;
    }
    // The first frame is on the screen once the start-up's messages are handled.
    state.counters["first_frame_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    state.counters["startup_rss_MB"] = processStatus("VmRSS:") / 1024.0;
    state.counters["startup_threads"] = processStatus("Threads:");
    int plies = 0;
    for (auto _ : state) {
        chessApp.newGame(false);
        chessApp.gameSettings.depth = 2;
        depthLimit = 2;
        std::mt19937 random(7);
        for (int move = 0; move < 200 && chessApp.verdict == 0; ++move) {
            startPly(1);
            generateAllMoves(1);
            removeIllegalMoves(1);
            if (plyMoves[2] == plyMoves[1]) break;
            const Move m = chooseUserMove(random);
            const PieceType piece = pos.board[moveFrom(m)];
            cursorTo(moveFrom(m));
            press(VK_RETURN);
            cursorTo(moveTo(m));
            if (movePromotion(m) || (piece == Pawn && moveTo(m) >= 56)) {
                handheld::test::atIdle([] { handheld::test::pressKey(VK_F1); });  // a queen
            }
            press(VK_RETURN);
            if (chessApp.state == UserToMove) {
                char fen[FenBufferSize];
                positionToFen(fen);
                std::fprintf(stderr, "refused %x (%s, %s) at ply %d in %s\n", m, chessApp.view.moveText,
                             chessApp.view.altMoveText, chessApp.plyCount, fen);
                break;
            }
            while (chessApp.thinkThread) {
                handheld::test::waitForPost(100);
                handheld::test::runUntilIdle();
            }
        }
        plies = chessApp.plyCount;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["plies"] = plies;
    state.counters["verdict"] = chessApp.verdict;
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["end_threads"] = processStatus("Threads:");
    stopGame(registry);
}
// 0: the screen in memory only; 1: also in a real SDL window (under X or Xvfb; measure it in a
// process of its own, --benchmark_filter=WholeGame/1, since the peak is the process's).
BENCHMARK(WholeGame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The computer's first answer (to 1. e4) within its 15 s per move, at the deepest depth setting so
// that the time decides: with the default pauses (0) and at full speed (1). The game's clock runs
// on the fake clock, moved along with the real one.
std::atomic<int> reportedDepth{0};
void recordIteration(const IterationReport& report) {
    reportedDepth = report.depth;
}

void FirstReply(benchmark::State& state) {
    const std::string registry = temporaryRegistry();
    startGame();
    setThinkingAtFullSpeed(state.range(0) == 1);
    setIterationReporter(recordIteration);
    double seconds = 0;
    for (auto _ : state) {
        chessApp.newGame(false);
        chessApp.gameSettings.depth = 12;
        depthLimit = 12;
        reportedDepth = 0;
        cursorTo(12);
        press(VK_RETURN);
        cursorTo(28);
        press(VK_RETURN);
        const auto started = std::chrono::steady_clock::now();
        auto moved = started;
        while (chessApp.thinkThread) {
            handheld::test::waitForPost(20);
            const auto now = std::chrono::steady_clock::now();
            handheld::test::runFor(
                DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(now - moved).count()));
            moved = now;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["nodes"] = double(searchNodes);
    state.counters["depth"] = reportedDepth.load();
    state.counters["seconds"] = seconds;
    setIterationReporter(nullptr);
    setThinkingAtFullSpeed(false);
    stopGame(registry);
}
BENCHMARK(FirstReply)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
