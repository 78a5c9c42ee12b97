#include "engine/search/search_state.h"

#include "engine/board/bits.h"

int32_t iterationDepth = 0;
int32_t rootBestScore = NoRootScore;
int16_t rootMaterialBalance = 0;
int16_t inCheckAt[MaxPly + 1];
int16_t queenThreatAt[2][MaxPly + 1];
uint64_t searchNodes = 0;
int32_t deepestPly = 0;
SearchPause searchPause = nullptr;

void setSearchPause(SearchPause pause) {
    searchPause = pause;
}

namespace {

// Squares whose file index plus rank index is odd (b1, a2, ...).
constexpr Bitboard lightSquaresMask() {
    Bitboard b = 0;
    for (int s = 0; s < 64; ++s)
        if ((rowOf(s) + columnOf(s)) & 1) b |= 1ull << (63 - s);
    return b;
}
constexpr Bitboard LightSquares = lightSquaresMask();

// At most one minor piece, or exactly two knights: no mate can be forced with it.
bool isWeak(Side side) {
    int material = pos.state.material[side];
    return material < 550 || (material == 700 && popCount(pos.pieces[side][Knight]) == 2);
}

// Exactly two bishops (material 700) on squares of one colour.
bool hasSameColouredBishopPair(Side side) {
    if (pos.state.material[side] != 700) return false;
    Bitboard bishops = pos.pieces[side][Bishop];
    if (popCount(bishops) != 2) return false;
    return (bishops & LightSquares) == bishops || (bishops & LightSquares) == 0;
}

}  // namespace

bool isDrawByRuleAfter(int plies) {
    if (plies > 100) return true;
    if (pos.pieces[White][Pawn] | pos.pieces[Black][Pawn]) return false;
    if (isWeak(White) && isWeak(Black)) return true;
    if (pos.state.material[White] < 550 && hasSameColouredBishopPair(Black)) return true;
    if (pos.state.material[Black] < 550 && hasSameColouredBishopPair(White)) return true;
    return false;
}

int repetitionCount() {
    int top = pos.stackTop;
    int irreversible = lastIrreversible;
    if (top - 3 < irreversible) return 0;
    // A FEN set-up counts its half-move clock in by a lastIrreversible below -1 (plies made
    // before the first record); those earlier positions are not on the stack, so the scan
    // stops at record 0.
    int lowest = irreversible > 0 ? irreversible : 0;
    int count = 0;
    for (int i = top - 3; i >= lowest; i -= 2)
        if (pos.gameStack[i].hashKey == hashKey) ++count;
    return count;
}

bool kingAttackedOutOfLine(Side side) {
    return kingAttacked(side);
}
