// Speed of the search's parts on the bench positions. The node rate of a whole search is
// reported as a counter by the fixed-depth benchmark.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/board/chess_engine.h"
#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/board/table_memory.h"
#include "engine/eval/exchange.h"
#include "engine/eval/pawn_hash.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "engine/search/bench_positions.h"
#include "engine/search/ordering.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"
#include "engine/search/transposition.h"

namespace {

ChessEngine& engine() {
    static ChessEngine object;
    return object;
}

void setUp(int index) {
    engine();
    setPositionFromFen(benchPositions[index % benchPositionCount]);
}

// Every capture of one bench position, exchange-evaluated.
void exchangeOfEveryCapture(benchmark::State& state) {
    setUp(int(state.range(0)));
    startPly(1);
    generateCaptures(1);
    int64_t evaluated = 0;
    for (auto _ : state) {
        for (ScoredMove* e = plyMoves[1]; e < plyMoves[2]; ++e)
            benchmark::DoNotOptimize(staticExchange(e->move));
        evaluated += plyMoves[2] - plyMoves[1];
    }
    state.SetItemsProcessed(evaluated);
}
BENCHMARK(exchangeOfEveryCapture)->Arg(1)->Arg(5)->Arg(20);

// Every move of one bench position through the staged picker.
void pickEveryMove(benchmark::State& state) {
    setUp(int(state.range(0)));
    clearMoveOrdering();
    plyMoves[2] = plyMoves[1];
    int64_t picked = 0;
    for (auto _ : state) {
        pickStage[2] = PickStart;
        ScoredMove* entry;
        while (pickMove(entry, 2)) ++picked;
    }
    state.SetItemsProcessed(picked);
}
BENCHMARK(pickEveryMove)->Arg(1)->Arg(5)->Arg(20);

// think to a fixed depth from fresh tables, as the bench command does, on one position.
void thinkToDepth(benchmark::State& state) {
    int index = int(state.range(0));
    uint64_t nodes = 0;
    for (auto _ : state) {
        setUp(index);  // clears the tables: every run searches the same tree
        depthLimit = 6;
        think(engine());
        nodes += searchNodes;
    }
    state.counters["nodes/s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(thinkToDepth)->Arg(0)->Arg(1)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
