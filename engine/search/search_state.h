// State shared by the quiescence search, the alpha-beta search and the think operation: the
// globals the root writes for the inner nodes, the per-ply flags, the host's hooks and the two
// rule tests that declare a position drawn. The score names are in engine/board/score.h.
#pragma once

#include <cassert>
#include <cstdint>

#include "engine/board/attacks.h"
#include "engine/board/move.h"
#include "engine/board/position.h"
#include "engine/board/score.h"

// Depth is counted in twelfths of a ply.
constexpr int OnePly = 12;

// rootBestScore while no root move has beaten alpha (below every score).
constexpr int32_t NoRootScore = -32768;

extern int32_t iterationDepth;       // depth of the current iteration in units (12, 24, ...)
extern int32_t rootBestScore;        // best root score that beat alpha in this iteration
extern int16_t rootMaterialBalance;  // material[us] - material[them] at the start of think

// Per-ply flags, set when a node at that ply starts (the root sets those of ply 1).
// queenThreatAt[side][ply] is queenThreat(side) in the position of the node at ply, kept for
// its children (side is the opponent there); a node within the extension horizon sets it to
// -1, not looked at yet, and the first child that needs it looks (search.cpp).
extern int16_t inCheckAt[MaxPly + 1];
extern int16_t queenThreatAt[2][MaxPly + 1];

// Nodes entered by search and quiesce since the start of the current think.
extern uint64_t searchNodes;
// The deepest ply a node of the current think has reached (the root is ply 1); a host reports
// it as the selective depth.
extern int32_t deepestPly;
inline void noteDepthReached(int ply) {
    if (ply > deepestPly) deepestPly = ply;
}

// The pause the search takes after every searched move, before every table store and after
// every iteration, so that a user interface on the same core keeps running. None by default;
// a host that shares its processor installs one (the application: a one-millisecond sleep).
using SearchPause = void (*)();
void setSearchPause(SearchPause pause);
extern SearchPause searchPause;
inline void pauseSearch() {
    if (searchPause) searchPause();
}

// True when the position is drawn by the fifty-move rule or by insufficient material. Fewer
// than 5 plies since the last irreversible move leave both sides their material: the usual
// answer is given inline.
bool isDrawByRuleAfter(int plies);
inline bool isDrawByRule() {
    int plies = pos.stackTop - lastIrreversible;
    return plies >= 5 && isDrawByRuleAfter(plies);
}
// How many earlier positions since the last irreversible move equal the current one.
int repetitionCount();

// The squares from which a move may uncover an attack on side's king: those between the king
// and an enemy slider on one of the king's lines (of the slider's kind), the slider included.
inline Bitboard exposingSquares(Side side) {
    Square k = pos.state.kingSquare[side];
    const Bitboard* p = pos.pieces[side ^ 1];
    Bitboard sliders =
        (stepAttacks[Bishop][k] & (p[Bishop] | p[Queen])) | (stepAttacks[Rook][k] & (p[Rook] | p[Queen]));
    Bitboard squares = 0;
    for (; sliders; sliders &= clearMask[firstOne(sliders)]) squares |= pathTo[k][firstOne(sliders)];
    return squares;
}
constexpr Bitboard AllSquares = ~Bitboard(0);

// kingAttacked(side) as a call, for the rare answers of leftKingAttacked.
bool kingAttackedOutOfLine(Side side);

// Whether the move m that us has just made left us's king attacked, where `exposing` holds
// exposingSquares(us) of the position before the move (AllSquares when the king was attacked
// then). A king that was not attacked can only be reached by a king move, an en-passant
// capture, or through the square m left: without these the answer is no, and the attack test
// is spared. The quick answer is expanded in the move loops; the attack test is one call.
[[gnu::always_inline]] inline bool leftKingAttacked(Side us, Move m, Bitboard exposing) {
    if (pos.state.kingSquare[us] != moveTo(m) && !(m & EnPassantFlag) && !(exposing & setMask[moveFrom(m)])) {
        assert(!kingAttacked(us));
        return false;
    }
    return kingAttackedOutOfLine(us);
}
