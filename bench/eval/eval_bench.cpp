// Mean cost of evaluate over a fixed set of varied positions from random play: the full path
// (both stages), each of the two lazy exits, and the cost of putting a position back, which
// every figure includes and which is measured on its own to be subtracted.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/board/position.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_trace.h"
#include "tests/eval/eval_positions.h"

namespace {

// Margins at their start values and one root side for every position, so each position takes
// the same path in the benchmark as when its window was chosen.
void startRoot() {
    startEvaluationRoot();
    rootSide = White;
}

struct BenchPosition {
    EvalSnapshot snapshot;
    int32_t alpha;
    int32_t beta;
};

// The positions that reach the driver's stages (specialist endings are left out), with a
// window that sends each one down the requested path when the margins stand at 150.
std::vector<BenchPosition> positionsFor(EvalPath path) {
    std::vector<BenchPosition> out;
    for (const EvalSnapshot& s : randomPositions(4242, 24, 160)) {
        restoreEvalSnapshot(s);
        startRoot();
        EvalTrace trace;
        evaluateWithTrace(-32767, 32767, trace);
        if (trace.path != EvalPath::Full) continue;
        const int32_t m = trace.material[trace.us] - trace.material[trace.us ^ 1];
        const int32_t s1 = trace.stageOne;
        int32_t alpha = -32767, beta = 32767;
        if (path == EvalPath::MaterialOnly) {
            alpha = m + 151 + 200;
            beta = alpha + 1;
        } else if (path == EvalPath::StageOne) {
            // Stage two is skipped when M + S1 lies more than 150 from the window; stage one
            // must still run: M + 150 >= alpha (or M - 150 <= beta).
            if (s1 < 0) {
                alpha = m + s1 + 151;
                beta = alpha + 1;
            } else {
                beta = m + s1 - 151;
                alpha = beta - 1;
            }
        }
        startRoot();
        evaluateWithTrace(alpha, beta, trace);
        if (trace.path != path) continue;
        out.push_back({s, alpha, beta});
    }
    return out;
}

void runOver(benchmark::State& state, const std::vector<BenchPosition>& positions, bool evaluateIt) {
    startRoot();
    int32_t sink = 0;
    size_t i = 0;
    for (auto _ : state) {
        const BenchPosition& p = positions[i];
        restoreEvalSnapshot(p.snapshot);
        if (evaluateIt) sink += evaluate(p.alpha, p.beta);
        benchmark::DoNotOptimize(sink);
        if (++i == positions.size()) {
            i = 0;
            if (evaluateIt) startRoot();  // margins stay at their start values
        }
    }
    state.counters["positions"] = double(positions.size());
}

const std::vector<BenchPosition>& fullPositions() {
    static const std::vector<BenchPosition> p = (initEngineOnce(), positionsFor(EvalPath::Full));
    return p;
}
const std::vector<BenchPosition>& stageOnePositions() {
    static const std::vector<BenchPosition> p = (initEngineOnce(), positionsFor(EvalPath::StageOne));
    return p;
}
const std::vector<BenchPosition>& materialPositions() {
    static const std::vector<BenchPosition> p = (initEngineOnce(), positionsFor(EvalPath::MaterialOnly));
    return p;
}

void BM_RestoreOnly(benchmark::State& state) {
    runOver(state, fullPositions(), false);
}
void BM_EvaluateFull(benchmark::State& state) {
    runOver(state, fullPositions(), true);
}
void BM_EvaluateStageOneExit(benchmark::State& state) {
    runOver(state, stageOnePositions(), true);
}
void BM_EvaluateMaterialExit(benchmark::State& state) {
    runOver(state, materialPositions(), true);
}

// The full path with the pawn hash emptied before every call: the worst case.
void BM_EvaluateFullPawnHashMiss(benchmark::State& state) {
    const std::vector<BenchPosition>& positions = fullPositions();
    startRoot();
    int32_t sink = 0;
    size_t i = 0;
    uint64_t calls = 0;
    for (auto _ : state) {
        const BenchPosition& p = positions[i];
        restoreEvalSnapshot(p.snapshot);
        pawnKey ^= ++calls << 32;  // a key no entry holds yet: the pawn structure is computed
        sink += evaluate(-32767, 32767);
        benchmark::DoNotOptimize(sink);
        if (++i == positions.size()) i = 0;
    }
    state.counters["positions"] = double(positions.size());
}

}  // namespace

BENCHMARK(BM_RestoreOnly);
BENCHMARK(BM_EvaluateFull);
BENCHMARK(BM_EvaluateFullPawnHashMiss);
BENCHMARK(BM_EvaluateStageOneExit);
BENCHMARK(BM_EvaluateMaterialExit);
BENCHMARK_MAIN();
