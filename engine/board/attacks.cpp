// Attack questions about the global position, answered from its bitboards and the tables.
#include "engine/board/attacks.h"

namespace {

// Sliders of `candidates` on the empty-board lines `lines` through s whose path to s is free
// of every occupied square not in `transparent`.
inline Bitboard slidersThrough(Square s, Bitboard candidates, Bitboard transparent) {
    Bitboard found = 0;
    const Bitboard blocking = pos.state.occupiedAll & ~transparent;
    for (Bitboard b = candidates; b; b &= clearMask[firstOne(b)]) {
        const Square w = firstOne(b);
        if (!(pathTo[s][w] & clearMask[w] & blocking)) found |= setMask[w];
    }
    return found;
}

}  // namespace

Bitboard attackersOf(Square s, Side side) {
    const Bitboard* p = pos.pieces[side];
    // Pawn attacks are looked up in reverse: a white pawn on e4 attacks d5 because a black pawn on
    // d5 would attack e4.
    Bitboard attackers = (stepAttacks[pawnAttackKind[side ^ 1]][s] & p[Pawn]) |
                         (stepAttacks[King][s] & p[King]) | (stepAttacks[Knight][s] & p[Knight]);
    const Bitboard diagonal = p[Bishop] | p[Queen];
    if (stepAttacks[Bishop][s] & diagonal) attackers |= bishopAttacks(s) & diagonal;
    const Bitboard straight = p[Rook] | p[Queen];
    if (stepAttacks[Rook][s] & straight) attackers |= rookAttacks(s) & straight;
    return attackers;
}

Bitboard xrayAttackersOf(Square s, Side side) {
    const Bitboard* p = pos.pieces[side];
    const Bitboard* q = pos.pieces[side ^ 1];
    const Bitboard pawns = stepAttacks[pawnAttackKind[side ^ 1]][s] & p[Pawn];
    Bitboard attackers = pawns | (stepAttacks[King][s] & p[King]) | (stepAttacks[Knight][s] & p[Knight]);
    const Bitboard diagonalSliders = p[Bishop] | p[Queen] | q[Bishop] | q[Queen];
    // Sliders of both sides are transparent here, and so are side's pawns that already attack s:
    // with s on d5, a bishop on f3 counts through its pawn on e4. Kings, knights and other pawns
    // still block.
    attackers |= slidersThrough(s, stepAttacks[Bishop][s] & (p[Bishop] | p[Queen]), diagonalSliders | pawns);
    const Bitboard straightSliders = p[Rook] | p[Queen] | q[Rook] | q[Queen];
    // Pawns do not capture along ranks or files, so they block here.
    attackers |= slidersThrough(s, stepAttacks[Rook][s] & (p[Rook] | p[Queen]), straightSliders);
    return attackers;
}

// The board stores no colour, so side must be the owner of the piece on s. An empty square gives
// an empty set.
Bitboard pieceAttacks(Square s, Side side) {
    switch (pos.board[s]) {
        case Pawn:
            return stepAttacks[pawnAttackKind[side]][s];
        case Knight:
        case King:
            return stepAttacks[pos.board[s]][s];
        case Bishop:
            return bishopXray(s, side);
        case Rook:
            return rookXray(s, side);
        case Queen:
            return queenXray(s, side);
        default:
            return 0;
    }
}

int isPinned(Square s, Side side) {
    const Square k = pos.state.kingSquare[side];
    const int d = directionBetween[k][s];
    if (d < 0) return 0;
    if (pathTo[k][s] & clearMask[s] & pos.state.occupiedAll) return 0;
    const Bitboard beyond = rays[k][d] & ~pathTo[k][s] & pos.state.occupiedAll;
    if (!beyond) return 0;
    const Square nearest = nearestOnRay(beyond, s > k);
    const Bitboard* q = pos.pieces[side ^ 1];
    const Bitboard pinners = d <= NorthEast ? q[Bishop] | q[Queen] : q[Rook] | q[Queen];
    return (pinners & setMask[nearest]) ? 1 : 0;
}
