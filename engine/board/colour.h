// What is the same for either side up to the direction: ranks counted from a side's own first
// rank, the forward step, and the shifts of whole sets towards a side's promotion rank with the
// diagonal captures of its pawns. Also the file and rank sets the shifts and the pawn rules use.
#pragma once

#include "engine/board/squares.h"
#include "engine/board/types.h"

// The edge files, for shifts that must not wrap round to the next rank, and the ranks of the
// pawns' rules: home, double step and promotion of either side.
constexpr Bitboard fileA = fileBits(FileA);
constexpr Bitboard fileH = fileBits(FileH);
constexpr Bitboard rank1 = rankBits(Rank1);
constexpr Bitboard rank3 = rankBits(Rank3);
constexpr Bitboard rank6 = rankBits(Rank6);
constexpr Bitboard rank8 = rankBits(Rank8);

// A square's rank counted from the side's own first rank (Rank1 to Rank8), the rank that is
// `rank` seen from the side, and the step of the side's pawns.
constexpr int relativeRow(Side side, Square s) {
    return side == White ? rowOf(s) : 7 - rowOf(s);
}
constexpr int relativeRank(Side side, int rank) {
    return side == White ? rank : 7 - rank;
}
constexpr int forwardStep(Side side) {
    return side == White ? 8 : -8;
}
// The square that stands to side where s stands to White: s itself for White, s on the
// mirrored rank for Black.
constexpr Square relativeSquare(Side side, Square s) {
    return side == White ? s : s ^ 56;
}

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
// The squares side's pawns on b capture on, for a side known only at run time.
inline Bitboard pawnCaptureSquares(Side side, Bitboard b) {
    return side == White ? pawnCaptures<White>(b).once() : pawnCaptures<Black>(b).once();
}
