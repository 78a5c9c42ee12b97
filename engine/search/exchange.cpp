#include "engine/search/exchange.h"

#include <array>
#include <cstdint>

#include "engine/board/attacks.h"
#include "engine/movegen/move.h"

namespace {

// Pieces that can have a slider standing behind them on the line to the target, by PieceType.
constexpr auto xrayBehind = [] {
    std::array<bool, 8> kinds{};
    kinds[Pawn] = kinds[Bishop] = kinds[Rook] = kinds[Queen] = true;
    return kinds;
}();

// One piece per capture: at most 32 pieces can take part, so at most 33 balances are looked at.
constexpr int MaxCaptures = 33;

inline int32_t clampInto(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

// The least valuable piece of `side` in `attackers`: its square, and its type in `type`.
inline Square leastValuableAttacker(Bitboard attackers, Side side, PieceType& type) {
    for (PieceType k = Pawn; k <= King; ++k) {
        Bitboard b = attackers & pos.pieces[side][k];
        if (b) {
            type = k;
            return firstOne(b);
        }
    }
    type = NoPiece;
    return NoSquare;
}

// The pieces of both sides that attack s: the same squares as attackersOf for each side,
// with the slider lookups done once.
inline Bitboard attackersOfBothSides(Square s) {
    const Bitboard(&w)[7] = pos.pieces[White];
    const Bitboard(&b)[7] = pos.pieces[Black];
    Bitboard attackers = (stepAttacks[pawnAttackKind[Black]][s] & w[Pawn]) |
                         (stepAttacks[pawnAttackKind[White]][s] & b[Pawn]) |
                         (stepAttacks[Knight][s] & (w[Knight] | b[Knight])) |
                         (stepAttacks[King][s] & (w[King] | b[King]));
    Bitboard diagonal = w[Bishop] | w[Queen] | b[Bishop] | b[Queen];
    if (stepAttacks[Bishop][s] & diagonal) attackers |= bishopAttacks(s) & diagonal;
    Bitboard straight = w[Rook] | w[Queen] | b[Rook] | b[Queen];
    if (stepAttacks[Rook][s] & straight) attackers |= rookAttacks(s) & straight;
    return attackers;
}

}  // namespace

int32_t staticExchange(Move m) {
    Square to = moveTo(m);
    Square from = moveFrom(m);
    Side s = (pos.occupied[White] & setMask[from]) ? White : Black;
    Side o = s ^ 1;

    // Step 1: both sides' attackers of the target; the moving piece has left its square.
    Bitboard attackers = attackersOfBothSides(to);
    Bitboard ours = attackers & pos.occupied[s] & clearMask[from];
    Bitboard theirs = attackers & pos.occupied[o];
    if (xrayBehind[pos.board[from]]) addXrayAttacker(to, from, s, ours, theirs);

    // Step 2: the first capture, and the value then standing on the target.
    int32_t balance;  // the running material balance for the moving side
    int32_t onTarget;
    PieceType promotion = movePromotion(m);
    if (promotion) {
        balance = pieceValue[promotion] - 100;
        onTarget = pieceValue[promotion];
    } else {
        balance = isEnPassant(m) ? 100 : pieceValue[pos.board[to]];
        onTarget = pieceValue[pos.board[from]];
    }
    if (!theirs) return balance;  // nothing can recapture

    // Step 3: alternate recaptures, each side with its least valuable attacker; after each
    // capture the other side may stop. The result is min(b0, max(b1, min(b2, ...))) over the
    // balances b0, b1, ... after each capture. It is folded from the front: the rest of the
    // sequence can only move the result within [low, high], and each balance narrows that
    // window from one side. Once it is closed, no later capture can change the result.
    int32_t low = INT32_MIN;
    int32_t high = balance;
    int n = 1;  // captures so far
    while (n < MaxCaptures) {
        PieceType type;
        if (!theirs) return high;
        Square q = leastValuableAttacker(theirs, o, type);
        theirs &= clearMask[q];
        if (xrayBehind[type]) addXrayAttacker(to, q, o, theirs, ours);
        balance -= onTarget;
        ++n;
        onTarget = pieceValue[type];
        low = clampInto(balance, low, high);  // we may stop after their capture: at least this
        if (low == high || !ours) return low;

        q = leastValuableAttacker(ours, s, type);
        ours &= clearMask[q];
        if (xrayBehind[type]) addXrayAttacker(to, q, s, ours, theirs);
        balance += onTarget;
        ++n;
        onTarget = pieceValue[type];
        high = clampInto(balance, low, high);  // they may stop after ours: at most this
        if (low == high) return high;
    }
    return high;
}
