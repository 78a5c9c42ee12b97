#include "engine/search/exchange.h"

#include <array>

#include "engine/board/attacks.h"
#include "engine/movegen/move.h"

namespace {

// Pieces that can have a slider standing behind them on the line to the target, by PieceType.
constexpr auto xrayBehind = [] {
    std::array<bool, 8> kinds{};
    kinds[Pawn] = kinds[Bishop] = kinds[Rook] = kinds[Queen] = true;
    return kinds;
}();

// One piece per capture, plus the first move: at most 32 pieces can take part.
constexpr int MaxGainEntries = 34;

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
    int32_t gain[MaxGainEntries];
    int32_t onTarget;
    PieceType promotion = movePromotion(m);
    if (promotion) {
        gain[0] = pieceValue[promotion] - 100;
        onTarget = pieceValue[promotion];
    } else {
        gain[0] = isEnPassant(m) ? 100 : pieceValue[pos.board[to]];
        onTarget = pieceValue[pos.board[from]];
    }
    if (!theirs) return gain[0];  // nothing can recapture
    int n = 1;

    // Step 3: alternate recaptures, each side with its least valuable attacker. The gains are
    // running balances for the moving side.
    while (n < MaxGainEntries - 1) {
        PieceType type;
        if (!theirs) break;
        Square q = leastValuableAttacker(theirs, o, type);
        theirs &= clearMask[q];
        if (xrayBehind[type]) addXrayAttacker(to, q, o, theirs, ours);
        gain[n] = gain[n - 1] - onTarget;
        ++n;
        onTarget = pieceValue[type];

        if (!ours) break;
        q = leastValuableAttacker(ours, s, type);
        ours &= clearMask[q];
        if (xrayBehind[type]) addXrayAttacker(to, q, s, ours, theirs);
        gain[n] = gain[n - 1] + onTarget;
        ++n;
        onTarget = pieceValue[type];
    }

    // Step 4: fold back; each side makes its capture only when it improves its balance.
    for (int i = n - 1; i >= 1; --i) {
        if (i & 1)
            gain[i - 1] = gain[i - 1] < gain[i] ? gain[i - 1] : gain[i];
        else
            gain[i - 1] = gain[i - 1] > gain[i] ? gain[i - 1] : gain[i];
    }
    return gain[0];
}
