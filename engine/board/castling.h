// The castling table: for each side and wing, the right, the fixed move word, the home and
// target squares of king and rook, the squares between them that must be empty and those the
// opponent must not attack. Generation, make, the rights update and the checks of a position
// all read it, so White and Black share one code path.
#pragma once

#include "engine/board/move.h"
#include "engine/board/squares.h"

constexpr int KingSideWing = 0;
constexpr int QueenSideWing = 1;

struct CastlingRule {
    int right;     // its bit in castleRights
    int keyIndex;  // its entry in castleKeys
    Move move;     // the king's move as the fixed castling word
    Square kingFrom;
    Square kingTo;
    Square rookFrom;
    Square rookTo;
    Bitboard mustBeEmpty;  // every square between king and rook
    Square mustBeSafe[3];  // the king's square, the square it crosses and its target
};

// [side][wing], king side first as the generators emit them.
// clang-format off
constexpr CastlingRule castlingRules[2][2] = {
    {
        {WhiteKingSide, 0, WhiteKingSideCastle, sq::E1, sq::G1, sq::H1, sq::F1, squareBits({sq::F1, sq::G1}),
         {sq::E1, sq::F1, sq::G1}},
        {WhiteQueenSide, 1, WhiteQueenSideCastle, sq::E1, sq::C1, sq::A1, sq::D1,
         squareBits({sq::B1, sq::C1, sq::D1}), {sq::E1, sq::D1, sq::C1}},
    },
    {
        {BlackKingSide, 2, BlackKingSideCastle, sq::E8, sq::G8, sq::H8, sq::F8, squareBits({sq::F8, sq::G8}),
         {sq::E8, sq::F8, sq::G8}},
        {BlackQueenSide, 3, BlackQueenSideCastle, sq::E8, sq::C8, sq::A8, sq::D8,
         squareBits({sq::B8, sq::C8, sq::D8}), {sq::E8, sq::D8, sq::C8}},
    },
};
// clang-format on

// The rule of a castling move's king target (g1, c1, g8 or c8): the king side when bit 2 of
// the target is set.
constexpr const CastlingRule& castlingRuleFor(Side side, Square kingTo) {
    return castlingRules[side][(kingTo & 4) ? KingSideWing : QueenSideWing];
}

constexpr bool castlingTableMatchesItsMoves() {
    for (Side side = White; side <= Black; ++side)
        for (const CastlingRule& rule : castlingRules[side]) {
            if (moveFrom(rule.move) != rule.kingFrom || moveTo(rule.move) != rule.kingTo) return false;
            if (rule.right != 1 << rule.keyIndex) return false;
            if (&castlingRuleFor(side, rule.kingTo) != &rule) return false;
        }
    return true;
}
static_assert(castlingTableMatchesItsMoves());
