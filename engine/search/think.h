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

// After every finished iteration think reports what it found to a host that asked for it:
// one report per line, the best line first (more than one with multiPvLines above 1).
constexpr int MaxPvLength = MaxPly;
enum ScoreBound : int { ExactScore, LowerBoundScore, UpperBoundScore };
struct IterationReport {
    int depth;           // plies
    int selectiveDepth;  // the deepest ply below the root any node has reached so far
    int line;            // 1 for the best move, 2 for the next best, ...
    int32_t score;
    ScoreBound bound;  // a bound when the iteration's last window did not hold the score
    uint64_t nodes;
    int64_t milliseconds;  // since think started
    int pvLength;
    Move pv[MaxPvLength];  // read from the transposition table, checked move by move
};
using IterationReporter = void (*)(const IterationReport& report);
void setIterationReporter(IterationReporter reporter);  // none by default

// Called before each root move is searched with the move and its place in the root list
// (1 for the first); none by default.
using RootMoveReporter = void (*)(Move move, int number);
void setRootMoveReporter(RootMoveReporter reporter);

// Analysis settings of a host, read by think as it starts. With their defaults (one line,
// no restriction) the search is the one the game plays.
constexpr int MaxMultiPvLines = 256;
// How many best root moves each iteration finds with exact scores: after the normal search
// of the whole list, each further line searches the moves the earlier lines left out with
// the full window, and the lines are reported best first.
extern int32_t multiPvLines;
// The root moves the search may choose from (their identity bits); none given: all. Moves
// that are not legal here are ignored, and when none is left all root moves are searched.
extern Move allowedRootMoves[MaxMultiPvLines];
extern int32_t allowedRootMoveCount;
// A host's search for a mate in at most this many moves (go mate N): a longer mate found for
// the side to move does not end the deepening, which goes on for a shorter one. 0, the
// game's way: any mate found ends it.
extern int32_t mateSearchMoves;
