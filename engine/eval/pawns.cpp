// The pawn-structure term. The part that depends only on the pawns and the game phase is
// cached per side in the pawn hash table; the terms that also look at kings and pieces are
// added at every call.
#include "engine/board/position.h"
#include "engine/board/tables.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_support.h"
#include "engine/eval/eval_terms.h"
#include "engine/eval/pawn_hash.h"

Bitboard passedPawns[2];
Bitboard weakPawns[2];

namespace {

using namespace sq;

constexpr Bitboard filesBToG = filesBits(FileB, FileG);
constexpr Bitboard ranks2To7 = ranksBits(Rank2, Rank7);

// Every square of b and all squares above them on their files (towards higher bit numbers).
constexpr Bitboard fillUp(Bitboard b) {
    b |= b << 8;
    b |= b << 16;
    return b | b << 32;
}
// The files holding a man of b, as one byte: bit 7 - file.
constexpr unsigned occupiedFiles(Bitboard b) {
    b |= b >> 32;
    b |= b >> 16;
    return unsigned(b | b >> 8) & 255;
}

// The cached part: square table, passed, backward, tension, doubled, isolated and (for the
// side the engine plays) closed positions. Sets the side's passed and weak pawns. Every rule
// is worked out for all the side's pawns at once; only the square table and the bonus of each
// passed pawn are read pawn by pawn.
template <Side side>
int32_t pawnStructure() {
    const Side opp = side ^ 1;
    const Bitboard own = pos.pieces[side][Pawn];
    const Bitboard enemy = pos.pieces[opp][Pawn];
    const Bitboard allPawns = own | enemy;
    const int passedWeight = gamePhase;
    int32_t score = 0;

    for (Bitboard b = own; b;) score += pawnTable[side][popSquare(b)];

    // Passed: no enemy pawn ahead on the file or a neighbouring file, no own pawn ahead on the file.
    const Bitboard passed = own & ~fillBehind<side>(enemy | sideways(enemy) | own);
    for (Bitboard b = passed; b;) score += passedPawnBonus[side][rowOf(popSquare(b))] * passedWeight / 12;

    // Backward: the square in front (or, from the initial rank, the one after it) is not
    // supportable by an own pawn on a neighbouring file level with or behind it, and more enemy
    // pawns attack it than own pawns defend it. The first square must be empty too.
    const PawnCaptures ownCaptures = pawnCaptures<side>(own);
    const PawnCaptures enemyCaptures = pawnCaptures<opp>(enemy);
    const Bitboard supportable = fillAhead<side>(sideways(own));
    const Bitboard outnumbered =
        ((enemyCaptures.once() & ~ownCaptures.once()) | (enemyCaptures.twice() & ~ownCaptures.twice())) &
        ~supportable;
    constexpr Bitboard initialRank = rankBits(relativeRank(side, Rank2));
    const Bitboard backward = own & (ranksBehind<side>(outnumbered & ~allPawns, 1) |
                                     (initialRank & ranksBehind<side>(outnumbered, 2)));
    score -= (gamePhase + 8) * popCount(backward);
    Bitboard weak = backward;

    // Tension: a pawn that attacks an enemy pawn and defends an own one. The squares from which
    // side's pawns capture on b are those that pawns of the other colour on b capture on.
    score -= 18 * popCount(own & enemyCaptures.once() & pawnCaptures<opp>(own).once());

    // Doubled: one penalty per file with a pawn above another. Isolated: files with pawns and
    // none on either neighbour, each pawn penalised.
    score -= (gamePhase + 8) * popCount(occupiedFiles(own & (fillUp(own) << 8)));
    const unsigned files = occupiedFiles(own);
    for (unsigned isolated = files & ~(files << 1 | files >> 1) & 255; isolated; isolated &= isolated - 1) {
        const int file = 7 - __builtin_ctz(isolated);
        const Bitboard onFile = own & fileMask[file];
        score += isolatedPawnPenalty[(enemy & fileMask[file]) ? 0 : 1][file] * popCount(onFile);
        weak |= onFile;
    }

    // Closed positions count against the root side alone. The pawn cache is keyed by the pawns
    // and the phase, not by the root side, on purpose: the root side stays the same through a
    // search, and an entry left by a search for the other side is taken as it stands.
    if (side == rootSide) {
        if (popCount(own) == 8) score -= 10;
        if ((enemy & pawnCentre[opp]) == pawnCentre[opp]) score -= 10;
        const Bitboard aheadOfOwn = ranksAhead<side>(own, 1);
        const int blocking = popCount(enemy & aheadOfOwn & filesBToG & ranks2To7);
        if (blocking > 1) score -= 10 * blocking;
    }

    passedPawns[side] = passed;
    weakPawns[side] = weak;
    return score;
}

// A pawn of `side` on `pawn`, the enemy king on rank 7 or 8 (White) / 1 or 2 (Black) next to
// `corner`: the pawn is deep in the king's fianchetto.
inline bool pawnByKing(Side side, Bitboard own, Square pawn, Square corner, Square enemyKing) {
    const bool kingBack = relativeRow(side, enemyKing) >= Rank7;
    return (own & squareBit(pawn)) && kingBack && kingDistance[enemyKing][corner] == 1;
}

// The terms that depend on kings, queens and pieces as well as on the pawns.
template <Side side>
int32_t pawnsWithPieces() {
    const Side opp = side ^ 1;
    const Bitboard own = pos.pieces[side][Pawn];
    const Square enemyKing = pos.state.kingSquare[opp];
    const int enemyKingFile = columnOf(enemyKing);
    const Bitboard passed = passedPawns[side];
    int32_t score = 0;

    // Both squares tested first: a pawn seldom stands on either.
    constexpr Square f6 = relativeSquare(side, F6), c6 = relativeSquare(side, C6);
    constexpr Bitboard deepSquares = squareBits({f6, c6});
    if (pos.pieces[side][Queen] && (own & deepSquares)) {
        if (pawnByKing(side, own, f6, relativeSquare(side, G7), enemyKing)) score += 40;
        if (pawnByKing(side, own, c6, relativeSquare(side, B7), enemyKing)) score += 40;
    }

    constexpr Bitboard farRanks = side == White ? ranksBits(Rank6, Rank7) : ranksBits(Rank2, Rank3);
    const Bitboard far = passed & farRanks;
    const int oppPieces = pos.state.pieceMaterial[opp];
    if (far && (oppPieces == 550 || (oppPieces == 350 && pieceSet[opp] == pos.pieces[opp][Knight]))) {
        const bool kingBehind = relativeRow(side, enemyKing) <= Rank4;
        for (int i = 0; i < 7; ++i) {
            if (!(far & fileMask[i]) || !(far & fileMask[i + 1])) continue;
            if (enemyKingFile < i - 1 || enemyKingFile > i + 1 || kingBehind) score += 50;
        }
    }

    // A d- or e-pawn on its home square with the square in front of it taken: the set of men
    // moved one rank back lines each square up with the one in front of it.
    static constexpr Bitboard centreHomes[2] = {squareBits({D2, E2}), squareBits({D7, E7})};
    const Bitboard blockedFront = ranksBehind<side>(pos.state.occupiedAll, 1);
    if (own & centreHomes[side] & blockedFront) score -= 48;

    if (passed && oppPieces == 0) {
        const bool sideToMove = pos.state.sideToMove == side;
        const Bitboard kingReach = sideToMove ? setMask[enemyKing] : stepAttacks[King][enemyKing];
        for (Bitboard b = passed; b;) {
            const Square p = popSquare(b);
            if (!(pawnSquareZone[side][p] & kingReach)) score += 2 * passedPawnBonus[side][rowOf(p)];
        }
    }

    const int ownKingFile = columnOf(pos.state.kingSquare[side]);
    // Kings four or more files apart: the difference plus 3 lies outside 0..6.
    if (gamePhase < 6 && unsigned(ownKingFile - enemyKingFile + 3) > 6) {
        const Bitboard storm = own & (fileMask[enemyKingFile] | neighbourFiles[enemyKingFile]);
        for (Bitboard b = storm; b;) score += 10 * (5 - kingDistance[enemyKing][popSquare(b)]);
    }
    return score;
}

}  // namespace

template <Side side>
int32_t evaluatePawns() {
    if (!pos.pieces[side][Pawn]) {
        passedPawns[side] = 0;
        weakPawns[side] = 0;
        markProduced(pawnSetsOf(side));
        return 0;
    }
    PawnHashEntry& entry = pawnHashTable[side][pawnKey & PawnHashTableMask];
    const uint32_t check = uint32_t(pawnKey >> 32);
    int32_t score;
    if (entry.phase == gamePhase && entry.check == check) {
        passedPawns[side] = entry.passed;
        weakPawns[side] = entry.weak;
        score = entry.score;
    } else {
        score = pawnStructure<side>();
        entry.check = check;
        entry.passed = passedPawns[side];
        entry.weak = weakPawns[side];
        entry.score = score;
        entry.phase = gamePhase;
    }
    markProduced(pawnSetsOf(side));
    return score + pawnsWithPieces<side>();
}
template int32_t evaluatePawns<White>();
template int32_t evaluatePawns<Black>();

int32_t evaluatePawns(Side side) {
    return side == White ? evaluatePawns<White>() : evaluatePawns<Black>();
}
