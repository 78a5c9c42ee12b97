// Stage two's shared facts: which squares each kind of man attacks, the threatened men of
// each side, and the men pinned against a king or a valuable or undefended piece.
#include "engine/board/attacks.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_support.h"
#include "engine/eval/eval_terms.h"

Bitboard attackMaps[2][7];
Bitboard diagonalAttacksFrom[64];
Bitboard straightAttacksFrom[64];
Bitboard pinnedPieces;
Bitboard nearKing[2];

namespace {

// The attacks computeAttackMaps left for the slider on s, along the lines of `kind`.
inline Bitboard sliderAttacksFrom(Square s, int kind) {
    if (kind == Bishop) return diagonalAttacksFrom[s];
    if (kind == Rook) return straightAttacksFrom[s];
    return diagonalAttacksFrom[s] | straightAttacksFrom[s];
}

// For each of side's sliders of `kind` (on their empty-board lines), the one enemy man that
// alone stands between the slider and one of `targets`. That man is the first on its line, so
// among the slider's attacks, and a target among the attacks has nothing in between. The
// targets are only worked out once some slider of the kind attacks an enemy man.
template <int kind, typename Targets>
inline Bitboard pinsBy(Side side, Targets targetsOf, Bitboard enemyMen, Bitboard occupied) {
    if (!(attackMaps[side][kind] & enemyMen)) return 0;  // no slider of the kind attacks one
    const Bitboard targets = targetsOf();
    const Bitboard sliders = pos.pieces[side][kind];
    Bitboard pinned = 0;
    for (Bitboard b = sliders; b;) {
        const Square from = popSquare(b);
        const Bitboard attacks = sliderAttacksFrom(from, kind);
        if (!(attacks & enemyMen)) continue;
        for (Bitboard t = stepAttacks[kind][from] & targets & ~attacks; t;) {
            // The path ends on the target, a man, so taking its bit away leaves the men between.
            const Bitboard targetBit = t & (0 - t);
            const Square target = popSquare(t);
            const Bitboard between = (pathTo[from][target] & occupied) ^ targetBit;
            if ((between & enemyMen) && !(between & (between - 1))) pinned |= between;
        }
    }
    return pinned;
}

// The rotated lookups of engine/board/attacks.h on occupancies held in locals: the stores of
// the attack sets would otherwise make every lookup read the position again.
struct Occupancy {
    Bitboard ranks, files, a1h8, a8h1;
};
inline Bitboard diagonalLookup(Square s, const Occupancy& o) {
    return diagA1H8Attacks[s][(o.a1h8 >> diagA1H8Shift[s]) & diagA1H8Mask[s]] |
           diagA8H1Attacks[s][(o.a8h1 >> diagA8H1Shift[s]) & diagA8H1Mask[s]];
}
inline Bitboard straightLookup(Square s, const Occupancy& o) {
    return rankAttacks[s][(o.ranks >> rankShift[s]) & 255] | fileAttacks[s][(o.files >> fileShift[s]) & 255];
}

template <Side side>
inline void attackMapsOf(const Occupancy& o) {
    // Each kind's map is stored as soon as it is complete, so few sets stay live at once.
    const Bitboard* p = pos.pieces[side];
    Bitboard* maps = attackMaps[side];
    const Square king = pos.state.kingSquare[side];
    Bitboard all = maps[King] = stepAttacks[King][king];
    all |= maps[Pawn] = pawnCaptureSquares(side, p[Pawn]);
    nearKing[side] = kingZone[king][2];
    Bitboard knights = 0, bishops = 0, rooks = 0, queens = 0;
    for (Bitboard b = p[Knight]; b;) knights |= stepAttacks[Knight][popSquare(b)];
    all |= maps[Knight] = knights;
    for (Bitboard b = p[Bishop]; b;) {
        const Square s = popSquare(b);
        bishops |= diagonalAttacksFrom[s] = diagonalLookup(s, o);
    }
    all |= maps[Bishop] = bishops;
    for (Bitboard b = p[Rook]; b;) {
        const Square s = popSquare(b);
        rooks |= straightAttacksFrom[s] = straightLookup(s, o);
    }
    all |= maps[Rook] = rooks;
    for (Bitboard b = p[Queen]; b;) {
        const Square s = popSquare(b);
        queens |=
            (diagonalAttacksFrom[s] = diagonalLookup(s, o)) | (straightAttacksFrom[s] = straightLookup(s, o));
    }
    all |= maps[Queen] = queens;
    maps[AllAttacks] = all;
}

}  // namespace

void computeAttackMaps() {
    const Occupancy o{pos.state.occupiedAll, pos.state.occupied90, pos.state.occupiedA1H8,
                      pos.state.occupiedA8H1};
    attackMapsOf<White>(o);
    attackMapsOf<Black>(o);
    markProduced(AttackMapsReady);
}

template <Side side>
int32_t countThreats() {
    requireProduced(AttackMapsReady);
    const Side them = side ^ 1;
    const Bitboard* p = pos.pieces[side];
    const Bitboard* a = attackMaps[them];
    const Bitboard minorOrPawn = a[Pawn] | a[Knight] | a[Bishop];
    const Bitboard threatened = (pieceSet[side] & a[AllAttacks] & ~attackMaps[side][AllAttacks]) |
                                (p[Queen] & (minorOrPawn | a[Rook])) | (p[Rook] & minorOrPawn) |
                                ((p[Knight] | p[Bishop]) & a[Pawn]);
    return popCount(threatened) + ((p[King] & a[AllAttacks]) ? 1 : 0);
}
template int32_t countThreats<White>();
template int32_t countThreats<Black>();

int32_t countThreats(Side side) {
    return side == White ? countThreats<White>() : countThreats<Black>();
}

namespace {

// The pins of computePinnedPieces among the enemy men `pinnable` picks out of each side's men.
template <typename Pinnable>
inline void pinnedAmong(Pinnable pinnable) {
    requireProduced(AttackMapsReady);
    const Bitboard occupied = pos.state.occupiedAll;
    Bitboard pinned = 0;
    for (Side s = White; s <= Black; ++s) {
        const Side t = s ^ 1;
        const Bitboard* q = pos.pieces[t];
        const Bitboard men = pinnable(t);
        const auto undefended = [t] { return ~attackMaps[t][AllAttacks]; };
        pinned |= pinsBy<Bishop>(
            s, [&] { return q[King] | q[Queen] | q[Rook] | ((q[Bishop] | q[Knight]) & undefended()); }, men,
            occupied);
        pinned |= pinsBy<Rook>(
            s, [&] { return q[King] | q[Queen] | ((q[Rook] | q[Bishop] | q[Knight]) & undefended()); }, men,
            occupied);
        pinned |= pinsBy<Queen>(
            s, [&] { return q[King] | ((q[Queen] | q[Rook] | q[Bishop] | q[Knight]) & undefended()); }, men,
            occupied);
    }
    pinnedPieces = pinned;
    markProduced(PinnedPiecesReady);
}

}  // namespace

void computePinnedPieces() {
    pinnedAmong([](Side t) { return pos.state.occupied[t]; });
}

// A slider that attacks only pawns pins no piece, so most sliders are passed over at once.
void computePinnedPiecesOnly() {
    pinnedAmong([](Side t) { return pieceSet[t]; });
}
