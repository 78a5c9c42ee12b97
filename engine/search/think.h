// The engine's entry point for the computer's move: iterative deepening over the root moves
// with an aspiration window, the root search, the depth limit and the verdicts.
#pragma once

#include <cstdint>

#include "engine/board/chess_engine.h"
#include "engine/board/position.h"

// What think tells the host about the game after its move.
enum Verdict : int32_t {
    GameGoesOn = 0,
    EngineMatedAsBlack = 1,  // the engine had no legal move and was in check
    EngineMatedAsWhite = 2,
    EngineMatesAsBlack = 3,  // after the engine's move the opponent is checkmated
    EngineMatesAsWhite = 4,
    Stalemate = 5,  // also: no legal move in a game already declared over
    DrawnGame = 6,  // fifty moves, material, third repetition, or a full game stack
};

extern int32_t depthLimit;     // in plies; the search ends after this iteration (0: no limit)
extern int32_t previousScore;  // score of the last finished iteration
extern Move bestRootMove;      // the move the engine will play

// Searches the global position, plays the chosen move on it (writing engine.lastMove and
// engine.movedPiece first) and returns the verdict.
int32_t think(ChessEngine& engine);
// One iteration over the root list (ply 1) with `depth` units and the window alpha, beta.
int32_t searchRoot(int depth, int32_t alpha, int32_t beta);

// After every finished iteration think reports what it found to a host that asked for it.
constexpr int MaxPvLength = MaxPly;
struct IterationReport {
    int depth;  // plies
    int32_t score;
    uint64_t nodes;
    int64_t milliseconds;  // since think started
    int pvLength;
    Move pv[MaxPvLength];  // read from the transposition table, checked move by move
};
using IterationReporter = void (*)(const IterationReport& report);
void setIterationReporter(IterationReporter reporter);  // none by default
