// King safety before the endgame, king activity in the endgame, and development.
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/board/position.h"
#include "engine/board/tables.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_support.h"
#include "engine/eval/eval_terms.h"

namespace {

using namespace sq;

// [side]: the pawns that cover a king castled on the queen side / the king side.
constexpr Bitboard queenSideCover[2] = {squareBits({A2, B2, C2}), squareBits({A7, B7, C7})};
constexpr Bitboard kingSideCover[2] = {squareBits({F2, G2, H2}), squareBits({F7, G7, H7})};
// [side]: the pawns counted for castling prospects on each wing.
constexpr Bitboard kingSideProspect[2] = {squareBits({F2, G2, H2}), squareBits({F7, G7, H7})};
constexpr Bitboard queenSideProspect[2] = {squareBits({B2, C2, D2}), squareBits({B7, C7, D7})};
// [side]: enemy pawns that meet a hook pawn on g3/g6 or b3/b6.
constexpr Bitboard kingSideHookTargets = squareBits({F4, H4, F5, H5});
constexpr Bitboard queenSideHookTargets = squareBits({A4, C4, A5, C5});

// [side][king square]: the squares next to the king on the rank in front of it.
constexpr auto shieldSquares = [] {
    std::array<std::array<Bitboard, 64>, 2> squares{};
    for (Side side = White; side <= Black; ++side)
        for (Square k = 0; k < 64; ++k) {
            const int row = rowOf(k) + forwardStep(side) / 8;
            if (row < 0 || row > 7) continue;
            for (int file = columnOf(k) - 1; file <= columnOf(k) + 1; ++file)
                if (file >= 0 && file <= 7) squares[side][k] |= squareBit(makeSquare(row, file));
        }
    return squares;
}();

// [gamePhase][king square], phases 0 to 5: the middlegame and endgame tables mixed by the phase.
const auto kingBlend = [] {
    std::array<std::array<int32_t, 64>, 6> blend{};
    for (int phase = 0; phase < 6; ++phase)
        for (Square k = 0; k < 64; ++k)
            blend[phase][k] = (kingMiddlegameTable[k] * (6 - phase) + kingEndgameTable[k] * phase) / 6;
    return blend;
}();

// King in the endgame: a central square, mobility, nearness to the pawns (the squares in
// front of White pawns weigh ten times as much as Black pawns), and an enemy weak pawn next
// to the king.
template <Side side>
int32_t kingActivity(Square k) {
    int32_t score = kingEndgameTable[k] + pieceMobility(k, side);
    for (Bitboard b = pos.pieces[White][Pawn]; b;) score += 5 - 10 * kingDistance[k][popSquare(b) + 8];
    for (Bitboard b = pos.pieces[Black][Pawn]; b;) score += 5 - kingDistance[k][popSquare(b)];
    requireProduced(pawnSetsOf(side ^ 1));
    if (stepAttacks[King][k] & weakPawns[side ^ 1]) score += 4;
    return score;
}

template <Side side>
int32_t castlingProspects(Square k, Bitboard ownPawns) {
    const Square home = relativeSquare(side, E1);
    if (k != home || pos.moveCount[home] != 0) return 0;
    const Bitboard rooks = pos.pieces[side][Rook];
    const Square kingRook = relativeSquare(side, H1);
    const Square queenRook = relativeSquare(side, A1);
    int count = -1;
    if ((rooks & setMask[kingRook]) && pos.moveCount[kingRook] == 0)
        count = popCount(ownPawns & kingSideProspect[side]);
    if ((rooks & setMask[queenRook]) && pos.moveCount[queenRook] == 0)
        count = popCount(ownPawns & queenSideProspect[side]);
    return count >= 0 ? kingShield[count] : 0;
}

// Penalties for missing pawns on the king's file and on its neighbour toward the nearer edge.
int32_t openFiles(int kingFile, Bitboard ownPawns, Bitboard enemyPawns) {
    static constexpr int8_t nearerEdgeNeighbour[8] = {1, 0, 1, 2, 5, 6, 7, 6};
    const int neighbour = nearerEdgeNeighbour[kingFile];
    int32_t score = 0;
    for (int file : {kingFile, neighbour}) {
        if (!(ownPawns & fileMask[file])) score -= 10;
        if (!(enemyPawns & fileMask[file])) score -= 6;
    }
    return score;
}

// Rules that only the computer's side is judged by.
template <Side side>
int32_t computerKingRules(int kingFile) {
    const Side opp = side ^ 1;
    int32_t score = 0;
    const Bitboard allPawns = pos.pieces[White][Pawn] | pos.pieces[Black][Pawn];
    if (kingFile >= 4 && pos.pieces[opp][Queen] && pos.pieces[opp][Rook] && !(allPawns & fileMask[FileH]))
        score -= 600;
    // A rook shut in by its own king: corner patterns by the king's distance from the edge.
    const Bitboard* shutIn = nullptr;
    if (kingFile >= 5) shutIn = &cornerPattern[side == White ? 3 : 2][7 - kingFile];
    if (kingFile <= 2) shutIn = &cornerPattern[side == White ? 1 : 0][kingFile];
    if (shutIn && (pos.pieces[side][Rook] & *shutIn)) score -= 10;
    return score;
}

// Own hook pawn on g3/g6 (or b3/b6) met by an enemy pawn while the kings stand on opposite wings.
template <Side side>
int32_t hooks(int kingFile, int enemyKingFile, Bitboard ownPawns, Bitboard enemyPawns) {
    int32_t score = 0;
    if (kingFile >= 5 && enemyKingFile <= 2 && (ownPawns & setMask[relativeSquare(side, G3)]) &&
        (enemyPawns & kingSideHookTargets))
        score -= 13;
    if (kingFile <= 3 && enemyKingFile >= 5 && (ownPawns & setMask[relativeSquare(side, B3)]) &&
        (enemyPawns & queenSideHookTargets))
        score -= 13;
    return score;
}

template <Side side>
int32_t kingSafety(Square k) {
    const Side opp = side ^ 1;
    const int kingFile = columnOf(k);
    const int enemyKingFile = columnOf(pos.state.kingSquare[opp]);
    const Bitboard ownPawns = pos.pieces[side][Pawn];
    const Bitboard enemyPawns = pos.pieces[opp][Pawn];
    const bool isComputer = side == pos.computerSide;

    int32_t score = kingBlend[gamePhase][k];

    score += kingShield[popCount(shieldSquares[side][k] & ownPawns)];

    if (!pos.state.castled[side]) score += castlingProspects<side>(k, ownPawns);

    if (isComputer && kingFile >= 5 && !(ownPawns & fileMask[FileG]) &&
        ((ownPawns | enemyPawns) & setMask[relativeSquare(side, F2)]))
        score -= 30;

    score += openFiles(kingFile, ownPawns, enemyPawns);

    if (pos.state.castled[side]) {
        const Bitboard* cover = kingFile <= 3   ? &queenSideCover[side]
                                : kingFile >= 5 ? &kingSideCover[side]
                                                : nullptr;
        if (cover && (ownPawns & *cover) != *cover) score -= 20;
    }

    if (isComputer) score += computerKingRules<side>(kingFile);

    score += hooks<side>(kingFile, enemyKingFile, ownPawns, enemyPawns);

    // Outnumbered in the king's quarter: the king's wing within the side's own half.
    const Bitboard quarter = (kingFile >= 4 ? kingSideSquares : queenSideSquares) & sideHalf[side];
    const int enemies = popCount(pos.state.occupied[opp] & quarter);
    if (enemies) {
        const int defenders = popCount(pieceSet[side] & quarter);
        if (defenders < enemies) score += 50 * (defenders - enemies);
    }

    return score * kingScale[gamePhase] / 8;
}

}  // namespace

template <Side side>
int32_t evaluateKing() {
    const Square k = pos.state.kingSquare[side];
    int32_t score = gamePhase >= 6 ? kingActivity<side>(k) : kingSafety<side>(k);
    // Back rank: a king on its first rank walled in by its own pawns.
    if (gamePhase >= 4 && relativeRow(side, k) == 0) {
        const Bitboard secondRank = stepAttacks[King][k] & rankMask[relativeRank(side, Rank2)];
        if ((secondRank & pos.pieces[side][Pawn]) == secondRank) score -= 40;
    }
    return score;
}
template int32_t evaluateKing<White>();
template int32_t evaluateKing<Black>();

int32_t evaluateKing(Side side) {
    return side == White ? evaluateKing<White>() : evaluateKing<Black>();
}

// Pawns on these files count as moved after one move, the others after two.
constexpr Bitboard flankFiles = filesBits(FileA, FileB) | filesBits(FileG, FileH);

MovedMen movedMen() {
    MovedMen moved{0, 0, 0};
#ifdef __SSE2__
    // Sixteen squares at a time: the counts (never negative) narrowed to bytes with saturation,
    // which keeps every comparison with 0 and 1, tested, and their sign bits gathered. Each group
    // of four counts is reversed first, so square s lands on bit 63 - s as in every other set.
    const int32_t* counts = pos.moveCount;
    // A count byte added to 126 with unsigned saturation reaches the sign bit from 2 on; one
    // more added to that, from 1 on. No compare needs its own copy of the bytes.
    const __m128i toSecond = _mm_set1_epi8(126);
    const __m128i one = _mm_set1_epi8(1);
#pragma GCC unroll 4
    for (int group = 0; group < 4; ++group) {
        const int32_t* c = counts + 16 * group;
        const auto reversed = [c](int i) {
            return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i)), 0x1b);
        };
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(reversed(12), reversed(8)),
                                              _mm_packs_epi32(reversed(4), reversed(0)));
        const int shift = 48 - 16 * group;
        const __m128i second = _mm_adds_epu8(bytes, toSecond);
        moved.twice |= Bitboard(unsigned(_mm_movemask_epi8(second))) << shift;
        moved.once |= Bitboard(unsigned(_mm_movemask_epi8(_mm_adds_epu8(second, one)))) << shift;
    }
#else
    for (Square s = 0; s < 64; ++s) {
        if (pos.moveCount[s] > 0) moved.once |= squareBit(s);
        if (pos.moveCount[s] > 1) moved.twice |= squareBit(s);
    }
#endif
    // A count above 1 is above 0 too.
    moved.pawns = moved.twice | (moved.once & flankFiles);
    return moved;
}

template <Side side>
int32_t developmentOf(const MovedMen& moved) {
    const Bitboard* p = pos.pieces[side];
    // Constants of their own: built from lists at run time they cost more than the term.
    static constexpr Bitboard knightHomes[2] = {squareBits({B1, G1}), squareBits({B8, G8})};
    static constexpr Bitboard bishopHomes[2] = {squareBits({C1, F1}), squareBits({C8, F8})};
    int32_t score = -8 * popCount((p[Knight] & knightHomes[side]) | (p[Bishop] & bishopHomes[side]));
    if (!stillDeveloping(side)) return score;

    // Of several queens only the one on the lowest square counts.
    const Bitboard queen = p[Queen] ? setMask[firstOne(p[Queen])] : 0;
    score -= 8;
    score -= 20 * popCount((p[King] | p[Rook]) & moved.once);
    if (queen & moved.once) score -= 40;
    score -= 7 * popCount((p[Knight] | p[Bishop]) & moved.twice);
    score -= 6 * popCount(p[Pawn] & moved.pawns);
    return score;
}

template int32_t developmentOf<White>(const MovedMen& moved);
template int32_t developmentOf<Black>(const MovedMen& moved);

int32_t evaluateDevelopment(Side side) {
    const MovedMen moved = stillDeveloping(side) ? movedMen() : MovedMen{0, 0, 0};
    return side == White ? developmentOf<White>(moved) : developmentOf<Black>(moved);
}
