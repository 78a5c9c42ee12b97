// Small helpers shared by the evaluation's files: the board's square names and sets,
// side-relative ranks, set walking and the shifts of whole pawn sets.
#pragma once

#include "engine/board/bits.h"
#include "engine/board/position.h"
#include "engine/board/squares.h"
#include "engine/board/tables.h"

// A square's rank counted from the side's own first rank, and the step of the side's pawns.
constexpr int relativeRow(Side side, Square s) {
    return side == White ? rowOf(s) : 7 - rowOf(s);
}
constexpr int forwardStep(Side side) {
    return side == White ? 8 : -8;
}

// Takes one square out of b (not empty) and returns it: the highest-numbered, since its bit is
// the lowest set one, found by counting trailing zeros and cleared by b & (b - 1). Every walk
// of the evaluation only sums or unites over the squares, so the order does not matter. The
// count is 0..63, so 63 - count is count ^ 63: one instruction instead of a load and subtract.
inline Square popSquare(Bitboard& b) {
    const Square s = __builtin_ctzll(b) ^ 63;
    b &= b - 1;
    return s;
}

// The edge files, for shifts that must not wrap round to the next rank.
constexpr Bitboard fileA = fileBits(FileA);
constexpr Bitboard fileH = fileBits(FileH);

// Set shifts for side's pawns. Square s is bit 63 - s, so one rank towards White's side of
// promotion (s + 8) is a right shift by eight bits.
template <Side side>
constexpr Bitboard ranksAhead(Bitboard b, int ranks) {
    return side == White ? b >> (8 * ranks) : b << (8 * ranks);
}
template <Side side>
constexpr Bitboard ranksBehind(Bitboard b, int ranks) {
    return side == White ? b << (8 * ranks) : b >> (8 * ranks);
}
// Every square strictly ahead of (behind) a square of b on its file.
template <Side side>
constexpr Bitboard fillAhead(Bitboard b) {
    b = ranksAhead<side>(b, 1);
    b |= ranksAhead<side>(b, 1);
    b |= ranksAhead<side>(b, 2);
    return b | ranksAhead<side>(b, 4);
}
template <Side side>
constexpr Bitboard fillBehind(Bitboard b) {
    return fillAhead<side ^ 1>(b);
}
// The squares on the files next to those of b, on the same ranks (file + 1 is square + 1).
constexpr Bitboard sideways(Bitboard b) {
    return ((b & ~fileH) >> 1) | ((b & ~fileA) << 1);
}
// The two diagonal captures of side's pawns on b, kept apart so that squares attacked twice
// can be told from squares attacked once.
struct PawnCaptures {
    Bitboard towardFileA, towardFileH;
    Bitboard once() const { return towardFileA | towardFileH; }
    Bitboard twice() const { return towardFileA & towardFileH; }
};
template <Side side>
constexpr PawnCaptures pawnCaptures(Bitboard b) {
    return {ranksAhead<side>(b & ~fileA, 1) << 1, ranksAhead<side>(b & ~fileH, 1) >> 1};
}
