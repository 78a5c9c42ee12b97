// The per-ply move lists and the generators that fill them for the side to move.
#pragma once

#include "engine/board/position.h"
#include "engine/movegen/move.h"

struct ScoredMove {
    Move move;
    int32_t score;
};

// A position has at most 218 legal moves and no generator call for one ply yields more
// than the pseudo-legal moves of that position, so every ply of the deepest search path
// fits in MaxMovesPerPly entries: the store cannot overflow and the generators need no
// capacity checks.
constexpr int MaxMovesPerPly = 256;
constexpr int PlyListCount = MaxPly + 2;  // plyMoves holds plies 0 to MaxPly + 1
constexpr int MoveStoreSize = PlyListCount * MaxMovesPerPly;

extern ScoredMove moveStore[MoveStoreSize];
extern ScoredMove* plyMoves[PlyListCount + 1];
extern ScoredMove* moveCursor;
extern int32_t generatedMoveCount;

void generateAllMoves(int ply);
void generateCaptures(int ply);
void generateQuietMoves(int ply);
void generateEvasions(int ply);
void removeIllegalMoves(int ply);
void addTargetMoves(Square from, Bitboard targets);

// Starts an empty list at ply: plyMoves[ply + 1] = plyMoves[ply].
inline void startPly(int ply) { plyMoves[ply + 1] = plyMoves[ply]; }
