// The per-ply move lists and the generators that fill them for the side to move.
#pragma once

#include "engine/board/attacks.h"
#include "engine/board/castling.h"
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

// Castling as the generators offer it: the right (which implies king and rook at home; the
// rook is checked anyway), the squares between empty, then the king's three squares
// unattacked.
inline bool castlingAllowed(Side us, const CastlingRule& rule) {
    return (pos.castleRights & rule.right) && (pos.pieces[us][Rook] & setMask[rule.rookFrom]) &&
           !(pos.occupiedAll & rule.mustBeEmpty) && !isAttacked(rule.mustBeSafe[0], us ^ 1) &&
           !isAttacked(rule.mustBeSafe[1], us ^ 1) && !isAttacked(rule.mustBeSafe[2], us ^ 1);
}

// The pieces of us that stand alone between their king on k and an enemy slider on its line.
Bitboard absolutelyPinned(Side us, Square k);

// Starts an empty list at ply: plyMoves[ply + 1] = plyMoves[ply].
inline void startPly(int ply) {
    plyMoves[ply + 1] = plyMoves[ply];
}
