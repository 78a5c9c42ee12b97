// Attack questions about the current position. None of them changes anything.
#pragma once

#include "engine/board/position.h"
#include "engine/board/tables.h"

// The rotated lookups: the attacks from s along its rank, file or diagonal, given the occupancy
// in that line's layout (occupiedAll, occupied90, occupiedA1H8, occupiedA8H1 or a copy).
inline Bitboard rankLookup(Square s, Bitboard ranks) {
    return rankAttacks[s][(ranks >> rankShift[s]) & 255];
}
inline Bitboard fileLookup(Square s, Bitboard files) {
    return fileAttacks[s][(files >> fileShift[s]) & 255];
}
inline Bitboard diagA1H8Lookup(Square s, Bitboard a1h8) {
    return diagA1H8Attacks[s][(a1h8 >> diagA1H8Shift[s]) & diagA1H8Mask[s]];
}
inline Bitboard diagA8H1Lookup(Square s, Bitboard a8h1) {
    return diagA8H1Attacks[s][(a8h1 >> diagA8H1Shift[s]) & diagA8H1Mask[s]];
}

inline Bitboard rookAttacks(Square s) {
    return rankLookup(s, pos.state.occupiedAll) | fileLookup(s, pos.state.occupied90);
}

inline Bitboard bishopAttacks(Square s) {
    return diagA1H8Lookup(s, pos.state.occupiedA1H8) | diagA8H1Lookup(s, pos.state.occupiedA8H1);
}

inline Bitboard queenAttacks(Square s) {
    return rookAttacks(s) | bishopAttacks(s);
}

// Diagonal attacks from s through the pieces of `transparent`: the rotated occupancies lose
// those pieces, and the lookup then runs on to the first other man (included).
inline Bitboard diagonalAttacksThrough(Square s, Bitboard transparent) {
    Bitboard a1h8 = pos.state.occupiedA1H8;
    Bitboard a8h1 = pos.state.occupiedA8H1;
    for (Bitboard b = transparent & stepAttacks[Bishop][s]; b; b &= clearMask[firstOne(b)]) {
        a1h8 &= ~setMaskA1H8[firstOne(b)];
        a8h1 &= ~setMaskA8H1[firstOne(b)];
    }
    return diagA1H8Lookup(s, a1h8) | diagA8H1Lookup(s, a8h1);
}

// Rank and file attacks from s through the pieces of `transparent`.
inline Bitboard straightAttacksThrough(Square s, Bitboard transparent) {
    Bitboard ranks = pos.state.occupiedAll;
    Bitboard files = pos.state.occupied90;
    for (Bitboard b = transparent & stepAttacks[Rook][s]; b; b &= clearMask[firstOne(b)]) {
        ranks &= ~setMask[firstOne(b)];
        files &= ~setMask90[firstOne(b)];
    }
    return rankLookup(s, ranks) | fileLookup(s, files);
}

// The x-ray rule of piece activity: a bishop on s looks through side's own bishops and queens,
// a rook through side's own rooks and queens, a queen through both.
inline Bitboard bishopXray(Square s, Side side) {
    return diagonalAttacksThrough(s, pos.pieces[side][Bishop] | pos.pieces[side][Queen]);
}
inline Bitboard rookXray(Square s, Side side) {
    return straightAttacksThrough(s, pos.pieces[side][Rook] | pos.pieces[side][Queen]);
}
inline Bitboard queenXray(Square s, Side side) {
    return bishopXray(s, side) | rookXray(s, side);
}

Bitboard attackersOf(Square s, Side side);      // squares of side's pieces attacking s
Bitboard xrayAttackersOf(Square s, Side side);  // the same, through batteries
Bitboard pieceAttacks(Square s, Side side);     // side's piece on s, by the x-ray rule above
int isPinned(Square s, Side side);              // 1 if removing s exposes side's king

// Whether a piece of side attacks s: the step pieces first, then each slider kind only when
// one stands on an empty-board line through s. Expanded at every call site: the search asks
// it after every move it makes, and the call cost as much as a quarter of the test.
[[gnu::always_inline]] inline bool attackedBy(Square s, Side side) {
    const Bitboard* p = pos.pieces[side];
    if ((stepAttacks[Knight][s] & p[Knight]) | (stepAttacks[King][s] & p[King])) return true;
    if (stepAttacks[pawnAttackKind[side ^ 1]][s] & p[Pawn]) return true;
    const Bitboard diagonal = p[Bishop] | p[Queen];
    if ((stepAttacks[Bishop][s] & diagonal) && (bishopAttacks(s) & diagonal)) return true;
    const Bitboard straight = p[Rook] | p[Queen];
    return (stepAttacks[Rook][s] & straight) && (rookAttacks(s) & straight);
}

// 1 if a piece of side attacks s.
[[gnu::always_inline]] inline int isAttacked(Square s, Side side) {
    return attackedBy(s, side) ? 1 : 0;
}

// Whether side's king is attacked: in check, or left in check by the move just made.
[[gnu::always_inline]] inline bool kingAttacked(Side side) {
    return attackedBy(pos.state.kingSquare[side], side ^ 1);
}
