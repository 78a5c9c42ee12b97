// Static exchange evaluation: the material outcome of a capture sequence on one square.
#pragma once

#include "engine/board/position.h"
#include "engine/board/tables.h"

// Gain for the moving side of the capture (or move) m in the current position; negative
// when the capture loses material. Does not change the position.
int32_t staticExchange(Move m);

// After the piece on `through` has joined an exchange on `target`, adds the bishop, rook or
// queen standing behind it on the same line (if any) to the attackers of its colour:
// `sideSet` when it belongs to `side`, `otherSet` otherwise. Inline, because the exchange
// calls it for every capture it plays through.
inline void addXrayAttacker(Square target, Square through, Side side, Bitboard& sideSet, Bitboard& otherSet) {
    int d = directionBetween[target][through];
    if (d < 0) return;
    Bitboard behind = rays[through][d] & pos.occupiedAll;
    if (!behind) return;
    Square nearest = target < through ? firstOne(behind) : lastOne(behind);
    PieceType type = pos.board[nearest];
    bool diagonal = d <= NorthEast;
    if (type == Queen || (type == Rook && !diagonal) || (type == Bishop && diagonal)) {
        if (pos.occupied[side] & setMask[nearest])
            sideSet |= setMask[nearest];
        else
            otherSet |= setMask[nearest];
    }
}
