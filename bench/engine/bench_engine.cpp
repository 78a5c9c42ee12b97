// Speed of the engine core: perft from the initial position (the generator, the legality
// filter, make and unmake) and the whole start-up (tables, keys, search tables).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/board/makemove.h"
#include "engine/board/table_builders.h"
#include "engine/game/engine_init.h"
#include "engine/movegen/movegen.h"
#include "engine/movegen/perft.h"

namespace {

void BM_PerftInitialPosition(benchmark::State& state) {
    initEngine();
    const int depth = int(state.range(0));
    uint64_t nodes = 0;
    for (auto _ : state) {
        newGameSetup();
        resetGameState();
        nodes = perft(depth, 1);
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = double(nodes);
    state.counters["nodes/s"] =
        benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PerftInitialPosition)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(3);

// Make and unmake alone: every legal move of a busy middle-game position in turn.
void BM_MakeUnmake(benchmark::State& state) {
    initEngine();
    newGameSetup();
    resetGameState();
    // The moves 1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. c3 Nf6 lead to an open position with captures
    // and castling available.
    const Move opening[] = {makeMoveWord(12, 28), makeMoveWord(52, 36), makeMoveWord(6, 21),
                            makeMoveWord(57, 42), makeMoveWord(5, 26),  makeMoveWord(61, 34),
                            makeMoveWord(10, 18), makeMoveWord(62, 45)};
    for (Move m : opening) makeMove(pos.state.sideToMove, m);
    startPly(1);
    generateAllMoves(1);
    removeIllegalMoves(1);
    const Side us = pos.state.sideToMove;
    int64_t moves = 0;
    for (auto _ : state) {
        for (ScoredMove* entry = plyMoves[1]; entry < plyMoves[2]; ++entry) {
            makeMove(us, entry->move);
            unmakeMove(us ^ 1, entry->move);
        }
        moves += plyMoves[2] - plyMoves[1];
    }
    state.SetItemsProcessed(moves);
}
BENCHMARK(BM_MakeUnmake);

// Every step of the start-up: tables, initial position, keys, search tables. (Later runs
// draw other keys, which perft does not mind.)
void BM_EngineStartUp(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(runEngineStartUp());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
