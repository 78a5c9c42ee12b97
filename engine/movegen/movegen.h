// The generators that fill the per-ply move lists (engine/board/move.h) for the side to move.
#pragma once

#include "engine/board/attacks.h"
#include "engine/board/castling.h"
#include "engine/board/move.h"
#include "engine/board/position.h"
#include "engine/movegen/move.h"

extern ScoredMove* moveCursor;
extern int32_t generatedMoveCount;

void generateAllMoves(int ply);
void generateCaptures(int ply);
void generateQuietMoves(int ply);
void generateEvasions(int ply);
void removeIllegalMoves(int ply);
void addTargetMoves(Square from, Bitboard targets);

// Castling up to the king's target: the right (which implies king and rook at home; the rook
// is checked anyway), the squares between empty, and the king's square and the square it
// crosses unattacked. A castling hash move or killer needs no more: the search tests the
// king's target as it tests every king move.
inline bool castlingPathOpen(Side us, const CastlingRule& rule) {
    return (pos.state.castleRights & rule.right) && (pos.pieces[us][Rook] & setMask[rule.rookFrom]) &&
           !(pos.state.occupiedAll & rule.mustBeEmpty) && !isAttacked(rule.mustBeSafe[0], us ^ 1) &&
           !isAttacked(rule.mustBeSafe[1], us ^ 1);
}
// Castling as the generators offer it: the path open and the king's target unattacked.
inline bool castlingAllowed(Side us, const CastlingRule& rule) {
    return castlingPathOpen(us, rule) && !isAttacked(rule.mustBeSafe[2], us ^ 1);
}

// The pieces of us that stand alone between their king on k and an enemy slider on its line.
Bitboard absolutelyPinned(Side us, Square k);

// Starts an empty list at ply: plyMoves[ply + 1] = plyMoves[ply].
inline void startPly(int ply) {
    plyMoves[ply + 1] = plyMoves[ply];
}
