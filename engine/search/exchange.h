// Static exchange evaluation: the material outcome of a capture sequence on one square.
#pragma once

#include "engine/board/types.h"

// Gain for the moving side of the capture (or move) m in the current position; negative
// when the capture loses material. Does not change the position.
int32_t staticExchange(Move m);

// After the piece on `through` has joined an exchange on `target`, adds the bishop, rook or
// queen standing behind it on the same line (if any) to the attackers of its colour:
// `sideSet` when it belongs to `side`, `otherSet` otherwise.
void addXrayAttacker(Square target, Square through, Side side, Bitboard& sideSet, Bitboard& otherSet);
