// Reproducible positions from random play, for the tests and the benchmark of the evaluation.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/board/position.h"

// What the evaluation reads from the global position, to put a position back cheaply.
struct EvalSnapshot {
    unsigned char head[PositionHeadSize];
    int32_t moveCount[64];
    int32_t board[64];
    int32_t stackTop;
    uint64_t hashKey;
    uint64_t pawnKey;
};

EvalSnapshot takeEvalSnapshot();
void restoreEvalSnapshot(const EvalSnapshot& snapshot);

// Builds the engine once (later calls do nothing).
void initEngineOnce();

// A small deterministic generator (xorshift), so the same seed gives the same games on every
// platform and standard library.
struct PositionRandom {
    uint64_t state;
    explicit PositionRandom(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next(uint32_t bound);  // 0 to bound - 1
};

// Plays `games` random games from the initial position of up to `maxPlies` moves each and
// calls visit() at every position reached (the initial one included). The global position
// is the visited one during the call; visit must leave it as it found it.
template <typename Visit>
void forEachRandomPosition(uint64_t seed, int games, int maxPlies, Visit&& visit);

// Snapshots of the positions of forEachRandomPosition.
std::vector<EvalSnapshot> randomPositions(uint64_t seed, int games, int maxPlies);

// ---- implementation of the template -------------------------------------------------------
bool playRandomLegalMove(PositionRandom& random);  // false at mate, stalemate or a full stack
void startRandomGame();

template <typename Visit>
void forEachRandomPosition(uint64_t seed, int games, int maxPlies, Visit&& visit) {
    initEngineOnce();
    PositionRandom random(seed);
    for (int g = 0; g < games; ++g) {
        startRandomGame();
        visit();
        for (int ply = 0; ply < maxPlies && playRandomLegalMove(random); ++ply) visit();
    }
}
