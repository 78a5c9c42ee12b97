// Piece activity: the shared mobility measure, the four per-piece terms of stage two and the
// two cheap stage-one terms (trapped bishops, heavy pieces on the seventh rank).
#include "engine/board/attacks.h"
#include "engine/board/move.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_support.h"
#include "engine/eval/eval_terms.h"
#include "engine/eval/exchange.h"

namespace {

using namespace sq;

constexpr Bitboard ranks5To8 = ranksBits(Rank5, Rank8);
constexpr Bitboard ranks1To4 = ranksBits(Rank1, Rank4);

// An outpost square that no enemy pawn can ever attack.
inline bool safeOutpost(Side side, Square s) {
    return outpostTable[side][s] &&
           !(pos.pieces[side ^ 1][Pawn] & passedMask[side][s] & neighbourFiles[columnOf(s)]);
}

inline bool defendedByPawn(Side side, Square s) {
    return (pos.pieces[side][Pawn] & stepAttacks[pawnAttackKind[side ^ 1]][s]) != 0;
}

// The enemy king on the side's eighth rank, or an enemy pawn on its seventh.
inline bool seventhRankMatters(Side side) {
    return rowOf(pos.state.kingSquare[side ^ 1]) == relativeRank(side, Rank8) ||
           (pos.pieces[side ^ 1][Pawn] & rankMask[relativeRank(side, Rank7)]);
}

// [side][king square]: the fianchetto square in front of the king on a wing (king on its first
// rank) where a bishop of the side earns a bonus, or none.
struct FianchettoTable {
    Bitboard square[2][64];
};
constexpr FianchettoTable makeFianchettoTable() {
    FianchettoTable table{};
    for (Side side = White; side <= Black; ++side)
        for (Square k = 0; k < 64; ++k) {
            if (relativeRow(side, k) != 0) continue;
            const int kingFile = columnOf(k);
            if (kingFile >= 5) table.square[side][k] = squareBit(relativeSquare(side, G2));
            if (kingFile <= 2) table.square[side][k] = squareBit(relativeSquare(side, B2));
        }
    return table;
}
constexpr FianchettoTable fianchettoSquares = makeFianchettoTable();

// Behind or in front of passed pawns on the rook's file. `passers` are one colour's passed
// pawns on the file, `advanced` the ranks that colour's passers must reach for the rule, and
// `towardPromotion` / `awayFromPromotion` the rook's rays along the file.
inline int32_t rookAndPassers(Bitboard passers, Bitboard advanced, Bitboard towardPromotion,
                              Bitboard awayFromPromotion) {
    if (!(passers & advanced)) return 0;
    if (popCount(passers & towardPromotion) == 1) return 6;
    if (passers & awayFromPromotion) return -10;
    return 0;
}

}  // namespace

namespace {

// Activity of a piece of `side` with the x-ray attack set `attacks`: four points a square, four
// more in the centre, one for every square near either king.
struct KingZones {
    Bitboard enemy, own;
};
inline KingZones kingZonesOf(Side side) {
    return {kingZone[pos.state.kingSquare[side ^ 1]][2], kingZone[pos.state.kingSquare[side]][2]};
}
// The same from the copies computeAttackMaps left, for the terms of stage two.
inline KingZones mappedKingZonesOf(Side side) {
    return {nearKing[side ^ 1], nearKing[side]};
}
inline int32_t mobilityOf(Bitboard attacks, const KingZones& zones) {
    return 4 * popCount(attacks) + 4 * popCount(attacks & centre16) + popCount(attacks & zones.enemy) +
           popCount(attacks & zones.own);
}

// The x-ray sets of the piece terms from the plain attacks computeAttackMaps left. Along each
// line the x-ray set runs on through the side's own see-through men (bishops and queens on the
// diagonals, rooks and queens on the ranks and files) to the first other man or the edge. The
// plain attacks of a see-through man are known too, and beyond it they continue the line, so
// no second lookup is needed.
// rayTowards[s][t]: the squares from s (excluded) in the direction of t to the edge, empty if
// s and t share no line; one load in place of the direction and ray lookups.
struct RayTable {
    Bitboard ray[64][64];
};
constexpr RayTable makeRayTable() {
    RayTable table{};
    for (Square s = 0; s < 64; ++s)
        for (Square t = 0; t < 64; ++t) {
            const int dr = rowOf(t) - rowOf(s), dc = columnOf(t) - columnOf(s);
            if ((dr == 0 && dc == 0) || (dr != 0 && dc != 0 && dr != dc && dr != -dc)) continue;
            const int stepR = (dr > 0) - (dr < 0), stepC = (dc > 0) - (dc < 0);
            for (int r = rowOf(s) + stepR, c = columnOf(s) + stepC; r >= 0 && r < 8 && c >= 0 && c < 8;
                 r += stepR, c += stepC)
                table.ray[s][t] |= squareBit(makeSquare(r, c));
        }
    return table;
}
constexpr RayTable rayTowards = makeRayTable();

inline Bitboard throughOwnMen(Square s, Bitboard plain, Bitboard seeThrough, const Bitboard* attacksFrom) {
    Bitboard attacks = plain;
    for (Bitboard next = plain & seeThrough; next;) {
        const Square t = popSquare(next);
        // Back towards s that man's attacks cover what the set already holds.
        const Bitboard beyond = attacksFrom[t] & rayTowards.ray[s][t] & ~attacks;
        attacks |= beyond;
        next |= beyond & seeThrough;
    }
    return attacks;
}
inline Bitboard diagonalXray(Square s, Side side) {
    return throughOwnMen(s, diagonalAttacksFrom[s], pos.pieces[side][Bishop] | pos.pieces[side][Queen],
                         diagonalAttacksFrom);
}
inline Bitboard straightXray(Square s, Side side) {
    return throughOwnMen(s, straightAttacksFrom[s], pos.pieces[side][Rook] | pos.pieces[side][Queen],
                         straightAttacksFrom);
}

}  // namespace

int32_t pieceMobility(Square square, Side side) {
    return mobilityOf(pieceAttacks(square, side), kingZonesOf(side));
}

template <Side side>
int32_t evaluateKnights() {
    const Bitboard knights = pos.pieces[side][Knight];
    if (!knights) return 0;
    requireProduced(AttackMapsReady | PinnedPiecesReady | pawnSetsOf(side ^ 1));
    const Bitboard enemyWeak = weakPawns[side ^ 1];
    int32_t score = -30 * popCount(knights & pinnedPieces) - 13 * popCount(knights & edgeSquares);
    const KingZones zones = mappedKingZonesOf(side);
    for (Bitboard b = knights; b;) {
        const Square s = popSquare(b);
        int32_t v = mobilityOf(stepAttacks[Knight][s], zones);
        if (safeOutpost(side, s)) {
            v += 10;
            if (defendedByPawn(side, s)) v += 10;
        }
        if (stepAttacks[Knight][s] & enemyWeak) v += 2;
        score += v;
    }
    return score;
}

template <Side side>
int32_t evaluateBishops() {
    const Bitboard bishops = pos.pieces[side][Bishop];
    if (!bishops) return 0;
    requireProduced(AttackMapsReady | PinnedPiecesReady | pawnSetsOf(side ^ 1));
    const Bitboard enemyWeak = weakPawns[side ^ 1];
    int32_t score = -30 * popCount(bishops & pinnedPieces);
    const KingZones zones = mappedKingZonesOf(side);
    for (Bitboard b = bishops; b;) {
        const Square s = popSquare(b);
        int32_t v = mobilityOf(diagonalXray(s, side), zones);
        if (safeOutpost(side, s)) {
            v += 8;
            if (defendedByPawn(side, s)) v += 8;
        }
        if (diagonalAttacksFrom[s] & enemyWeak) v += 2;
        score += v;
    }
    if (bishops & fianchettoSquares.square[side][pos.state.kingSquare[side]]) score += 8;
    if (bishops & (bishops - 1)) score += 18;
    return score;
}

template <Side side>
int32_t evaluateRooks() {
    const Bitboard rooks = pos.pieces[side][Rook];
    if (!rooks) return 0;
    requireProduced(AttackMapsReady | PinnedPiecesReady | PawnSetsWhite | PawnSetsBlack);
    const Side opp = side ^ 1;
    const Bitboard ownPawns = pos.pieces[side][Pawn];
    const Bitboard enemyPawns = pos.pieces[opp][Pawn];
    const Bitboard enemyWeak = weakPawns[opp];
    const int enemyKingFile = columnOf(pos.state.kingSquare[opp]);
    int32_t score = -50 * popCount(rooks & pinnedPieces);
    const Bitboard onSeventh = rooks & rankMask[relativeRank(side, Rank7)];
    if (onSeventh && seventhRankMatters(side)) score += 30 * popCount(onSeventh);
    const KingZones zones = mappedKingZonesOf(side);
    for (Bitboard b = rooks; b;) {
        const Square s = popSquare(b);
        const int file = columnOf(s);
        const Bitboard onFile = fileMask[file];
        int32_t v = mobilityOf(straightXray(s, side), zones);
        if (gamePhase <= 6 && !(ownPawns & onFile)) {
            if (file == 5 && enemyKingFile >= 4) v += 40;
            v += 5;
            if (!(enemyPawns & onFile)) v += 6;
        }
        // White passed pawns count only in the late endgame; Black ones in every phase.
        if (gamePhase >= 7)
            v += rookAndPassers(passedPawns[White] & onFile, ranks5To8, rays[s][North], rays[s][South]);
        v += rookAndPassers(passedPawns[Black] & onFile, ranks1To4, rays[s][South], rays[s][North]);
        if (straightAttacksFrom[s] & enemyWeak) v += 2;
        score += v;
    }
    return score;
}

template <Side side>
int32_t evaluateQueens() {
    const Bitboard queens = pos.pieces[side][Queen];
    if (!queens) return side == pos.computerSide ? -25 : 0;
    requireProduced(AttackMapsReady | PinnedPiecesReady | pawnSetsOf(side ^ 1));
    const Bitboard enemyWeak = weakPawns[side ^ 1];
    const KingZones zones = mappedKingZonesOf(side);
    // A queen within king distance 2 of the enemy king.
    int32_t score = -90 * popCount(queens & pinnedPieces) + 12 * popCount(queens & zones.enemy);
    for (Bitboard b = queens; b;) {
        const Square s = popSquare(b);
        int32_t v = mobilityOf(diagonalXray(s, side) | straightXray(s, side), zones);
        if ((diagonalAttacksFrom[s] | straightAttacksFrom[s]) & enemyWeak) v += 2;
        score += v;
    }
    return score;
}

namespace {

// The exchange test of evaluateTrappedBishops, kept out of line so that the common case (no
// bishop on a trap square) needs no saved registers.
[[gnu::noinline]] int32_t trappedBishopPenalty(Side side, Bitboard bishops) {
    struct Trap {
        Square bishop, pawn;
    };
    static constexpr Trap traps[2][2] = {{{A7, B6}, {H7, G6}}, {{A2, B3}, {H2, G3}}};
    const Bitboard enemyPawns = pos.pieces[side ^ 1][Pawn];
    int32_t score = 0;
    for (const Trap& trap : traps[side]) {
        if ((bishops & setMask[trap.bishop]) && (enemyPawns & setMask[trap.pawn]) &&
            staticExchange(makeMoveWord(trap.bishop, trap.pawn)) < 0)
            score -= 250;
    }
    return score;
}

}  // namespace

template <Side side>
int32_t evaluateTrappedBishops() {
    const Bitboard bishops = pos.pieces[side][Bishop];
    static constexpr Bitboard trapSquares[2] = {squareBits({A7, H7}), squareBits({A2, H2})};
    if (!(bishops & trapSquares[side])) return 0;
    return trappedBishopPenalty(side, bishops);
}

template <Side side>
int32_t evaluateSeventhRank() {
    const Bitboard heavy = pos.pieces[side][Rook] | pos.pieces[side][Queen];
    const int count = popCount(heavy & rankMask[relativeRank(side, Rank7)]);
    return count >= 2 && seventhRankMatters(side) ? 30 : 0;
}

template int32_t evaluateKnights<White>();
template int32_t evaluateKnights<Black>();
template int32_t evaluateBishops<White>();
template int32_t evaluateBishops<Black>();
template int32_t evaluateRooks<White>();
template int32_t evaluateRooks<Black>();
template int32_t evaluateQueens<White>();
template int32_t evaluateQueens<Black>();
template int32_t evaluateTrappedBishops<White>();
template int32_t evaluateTrappedBishops<Black>();
template int32_t evaluateSeventhRank<White>();
template int32_t evaluateSeventhRank<Black>();

int32_t evaluateKnights(Side side) {
    return side == White ? evaluateKnights<White>() : evaluateKnights<Black>();
}
int32_t evaluateBishops(Side side) {
    return side == White ? evaluateBishops<White>() : evaluateBishops<Black>();
}
int32_t evaluateRooks(Side side) {
    return side == White ? evaluateRooks<White>() : evaluateRooks<Black>();
}
int32_t evaluateQueens(Side side) {
    return side == White ? evaluateQueens<White>() : evaluateQueens<Black>();
}
int32_t evaluateTrappedBishops(Side side) {
    return side == White ? evaluateTrappedBishops<White>() : evaluateTrappedBishops<Black>();
}
int32_t evaluateSeventhRank(Side side) {
    return side == White ? evaluateSeventhRank<White>() : evaluateSeventhRank<Black>();
}
