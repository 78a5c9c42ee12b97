// Static exchange evaluation: the material outcome of a capture sequence on one square.
#pragma once

#include <array>
#include <cstdint>

#include "engine/board/attacks.h"
#include "engine/board/move.h"
#include "engine/board/position.h"
#include "engine/board/tables.h"

// Gain for the moving side of the capture (or move) m in the current position; negative
// when the capture loses material. Does not change the position.
int32_t staticExchange(Move m);

// m's first capture: what it gains, the victim (a pawn for en passant) or for a promotion the
// promoted piece less its pawn, and the value of the man it leaves on the target.
struct FirstCapture {
    int32_t gain;
    int32_t onTarget;
};
inline FirstCapture firstCapture(Move m) {
    if (PieceType promotion = movePromotion(m)) return {pieceValue[promotion] - 100, pieceValue[promotion]};
    return {isEnPassant(m) ? 100 : pieceValue[pos.board[moveTo(m)]], pieceValue[pos.board[moveFrom(m)]]};
}
// No exchange gains more than its first capture, as either side may stop after any capture of
// its own.
inline int32_t firstCaptureGain(Move m) {
    return firstCapture(m).gain;
}

// The bishops and queens, and the rooks and queens, of both sides: what every exchange in one
// position looks up, so that a caller scoring a whole move list finds them once.
struct ExchangeSliders {
    Bitboard diagonal;
    Bitboard straight;
};

inline ExchangeSliders exchangeSliders() {
    const Bitboard(&w)[PieceSlots] = pos.pieces[White];
    const Bitboard(&b)[PieceSlots] = pos.pieces[Black];
    return {w[Bishop] | w[Queen] | b[Bishop] | b[Queen], w[Rook] | w[Queen] | b[Rook] | b[Queen]};
}

namespace exchange_detail {

// Pieces that can have a slider standing behind them on the line to the target, by PieceType.
inline constexpr auto xrayBehind = [] {
    std::array<bool, PieceTableSize> kinds{};
    kinds[Pawn] = kinds[Bishop] = kinds[Rook] = kinds[Queen] = true;
    return kinds;
}();

inline int32_t clampInto(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

// The least valuable piece of `side` among `attackers` (not empty): its square, and its type
// in `type`. A single one is read off the board.
inline Square leastValuableAttacker(Bitboard attackers, Side side, PieceType& type) {
    Bitboard own = attackers & pos.state.occupied[side];
    if (!(own & (own - 1))) {
        Square s = firstOne(own);
        type = pos.board[s];
        return s;
    }
    for (PieceType k = Pawn;; ++k) {
        Bitboard b = own & pos.pieces[side][k];
        if (b) {
            type = k;
            return firstOne(b);
        }
    }
}

// The pieces of both sides that attack s: the same squares as attackersOf for each side,
// with the slider lookups done once.
inline Bitboard attackersOfBothSides(Square s, const ExchangeSliders& sliders) {
    const Bitboard(&w)[PieceSlots] = pos.pieces[White];
    const Bitboard(&b)[PieceSlots] = pos.pieces[Black];
    Bitboard attackers = (stepAttacks[pawnAttackKind[Black]][s] & w[Pawn]) |
                         (stepAttacks[pawnAttackKind[White]][s] & b[Pawn]) |
                         (stepAttacks[Knight][s] & (w[Knight] | b[Knight])) |
                         (stepAttacks[King][s] & (w[King] | b[King]));
    if (stepAttacks[Bishop][s] & sliders.diagonal) attackers |= bishopAttacks(s) & sliders.diagonal;
    if (stepAttacks[Rook][s] & sliders.straight) attackers |= rookAttacks(s) & sliders.straight;
    return attackers;
}

// The slider behind the piece in direction d from the target, added to one set of both sides'
// attackers: only a slider of the line's kind can stand behind it and join.
inline void addXray(Square target, Square through, int d, const ExchangeSliders& sliders,
                    Bitboard& attackers) {
    Bitboard line = rays[through][d];
    Bitboard joiners = line & (d <= NorthEast ? sliders.diagonal : sliders.straight);
    if (!joiners) return;
    Bitboard behind = line & pos.state.occupiedAll;
    Square nearest = nearestOnRay(behind, through > target);
    attackers |= joiners & setMask[nearest];
}

}  // namespace exchange_detail

// After the piece on `through` has joined an exchange on `target`, adds the bishop, rook or
// queen standing behind it on the same line (if any) to the attackers of its colour:
// `sideSet` when it belongs to `side`, `otherSet` otherwise. The exchange itself keeps both
// sides in one set and calls addXray directly.
inline void addXrayAttacker(Square target, Square through, Side side, Bitboard& sideSet, Bitboard& otherSet) {
    int d = directionBetween[target][through];
    if (d < 0) return;
    Bitboard joined = 0;
    exchange_detail::addXray(target, through, d, exchangeSliders(), joined);
    sideSet |= joined & pos.state.occupied[side];
    otherSet |= joined & ~pos.state.occupied[side];
}

// staticExchange(m) for a move of side s, raised to `floor` where it is lower: a caller that
// needs only whether it is negative passes -1 and the sequence stops once that is settled.
// floor must not exceed the value of what m takes (0 for a move that takes nothing).
inline __attribute__((always_inline)) int32_t exchangeGain(Move m, Side s, const ExchangeSliders& sliders,
                                                           int32_t floor) {
    using namespace exchange_detail;
    Square to = moveTo(m);
    Square from = moveFrom(m);
    Side o = s ^ 1;

    // Step 1: both sides' attackers of the target; the moving piece has left its square.
    Bitboard attackers = attackersOfBothSides(to, sliders) & clearMask[from];
    if (xrayBehind[pos.board[from]]) {
        int d = directionBetween[to][from];
        if (d >= 0) addXray(to, from, d, sliders, attackers);
    }

    // Step 2: the first capture, and the value then standing on the target.
    const FirstCapture first = firstCapture(m);
    int32_t balance = first.gain;  // the running material balance for the moving side
    int32_t onTarget = first.onTarget;
    if (!(attackers & pos.state.occupied[o])) return balance;  // nothing can recapture

    // Step 3: alternate recaptures, each side with its least valuable attacker; after each
    // capture the other side may stop. The result is min(b0, max(b1, min(b2, ...))) over the
    // balances b0, b1, ... after each capture. It is folded from the front: the rest of the
    // sequence can only move the result within [low, high], and each balance narrows that
    // window from one side. Once it is closed, no later capture can change the result, and the
    // piece that would make it need not be found. Every piece joins and leaves the sets once,
    // so the loop ends when a side has none left.
    int32_t low = floor;
    int32_t high = balance;
    for (;;) {
        balance -= onTarget;
        low = clampInto(balance, low, high);  // we may stop after their capture: at least this
        if (low == high) return low;
        PieceType type;
        Square q = leastValuableAttacker(attackers, o, type);
        attackers &= clearMask[q];
        if (xrayBehind[type]) addXray(to, q, directionBetween[to][q], sliders, attackers);
        onTarget = pieceValue[type];
        if (!(attackers & pos.state.occupied[s])) return low;

        balance += onTarget;
        high = clampInto(balance, low, high);  // they may stop after ours: at most this
        if (low == high) return high;
        q = leastValuableAttacker(attackers, s, type);
        attackers &= clearMask[q];
        if (xrayBehind[type]) addXray(to, q, directionBetween[to][q], sliders, attackers);
        onTarget = pieceValue[type];
        if (!(attackers & pos.state.occupied[o])) return high;
    }
}
