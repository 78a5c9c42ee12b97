// The terms of the evaluation, the constant tables they read and the sets they leave behind
// for later terms of the same evaluation. The driver (evaluate) calls them in a fixed order;
// the eval command runs that same driver through evaluateWithTrace, which records what each
// term gave. Tests also call single terms directly after prepareEvaluation().
#pragma once

#include <cassert>
#include <cstdint>

#include "engine/board/position.h"
#include "engine/board/squares.h"

// ---- Sets produced during one evaluation -------------------------------------------------

// Left by evaluatePawns(side): that side's passed pawns and its weak (backward or isolated) pawns.
extern Bitboard passedPawns[2];
extern Bitboard weakPawns[2];

// Built by computeAttackMaps at the start of stage two, indexed [side][kind] with kind 0 all
// squares the side attacks and kinds Pawn to King those of that kind of man.
constexpr int AllAttacks = 0;
extern Bitboard attackMaps[2][7];
// Also built by computeAttackMaps, for the squares of both sides' sliders only: the diagonal
// attacks of each bishop and queen and the rank and file attacks of each rook and queen, so
// the later terms need not look them up again.
extern Bitboard diagonalAttacksFrom[64];
extern Bitboard straightAttacksFrom[64];
// Also built by computeAttackMaps: the squares within king distance 2 of each side's king.
extern Bitboard nearKing[2];
// Built by computePinnedPieces: the pinned men of both sides together (by the driver's
// computePinnedPiecesOnly: the pinned knights, bishops, rooks and queens among them).
extern Bitboard pinnedPieces;

// Debug builds record which of the sets above the current evaluation has produced, and every
// term that reads one asserts it is there, so no term can use a set left by another position.
constexpr uint32_t PawnSetsWhite = 1;
constexpr uint32_t PawnSetsBlack = 2;
constexpr uint32_t AttackMapsReady = 4;
constexpr uint32_t PinnedPiecesReady = 8;
constexpr uint32_t pawnSetsOf(Side side) {
    return side == White ? PawnSetsWhite : PawnSetsBlack;
}

#ifdef NDEBUG
constexpr bool checkProducedSets = false;
#else
constexpr bool checkProducedSets = true;
#endif
extern uint32_t producedSets;

inline void forgetProducedSets() {
    if constexpr (checkProducedSets) producedSets = 0;
}
inline void markProduced(uint32_t sets) {
    if constexpr (checkProducedSets) producedSets |= sets;
}
inline void requireProduced(uint32_t sets) {
    (void)sets;
    assert((producedSets & sets) == sets && "a term read a set this evaluation has not produced");
}

// ---- Constant tables ----------------------------------------------------------------------

extern const int32_t pawnTable[2][64];
extern const int32_t passedPawnBonus[2][8];      // [side][rank index]
extern const int32_t isolatedPawnPenalty[2][8];  // [0 enemy pawn on the file, 1 none][file]
extern const int32_t kingMiddlegameTable[64];
extern const int32_t kingEndgameTable[64];
extern const int32_t kingShield[9];  // by the number of shielding pawns
extern const int32_t kingScale[9];   // by gamePhase, in eighths
extern const uint8_t outpostTable[2][64];
extern const int32_t kbnkCornerTable[64];

// Light squares: file index plus rank index odd (b1, a2, ...).
constexpr Bitboard lightSquares = [] {
    Bitboard b = 0;
    for (Square s = 0; s < 64; ++s)
        if ((rowOf(s) + columnOf(s)) & 1) b |= squareBit(s);
    return b;
}();
constexpr Bitboard darkSquares = ~lightSquares;

// ---- Set-up, terms and corrections --------------------------------------------------------

// Step five of the driver: gamePhase and pieceSet from the position; forgets the produced sets.
void prepareEvaluation();

// Each term comes in two forms: for a side given at run time (the tests' and the trace's
// entry) and for a side fixed at compile time (the driver's, so the side's constants fold).

// Development counts the men that have moved only before castling and in the first 20 moves;
// the driver finds the moved men once for both sides.
struct MovedMen {
    Bitboard once;   // squares whose move count is above 0
    Bitboard twice;  // and above 1
    Bitboard pawns;  // where a pawn counts as moved: above 0 on files a, b, g, h, above 1 elsewhere
};
inline bool stillDeveloping(Side side) {
    return !pos.state.castled[side] && pos.stackTop / 2 + 1 < 20;
}
MovedMen movedMen();

// Stage one.
int32_t evaluateDevelopment(Side side);
int32_t evaluatePawns(Side side);  // also sets passedPawns[side] and weakPawns[side]
int32_t evaluateKing(Side side);
int32_t evaluateTrappedBishops(Side side);
int32_t evaluateSeventhRank(Side side);
template <Side side>
int32_t developmentOf(const MovedMen& moved);
template <Side side>
int32_t evaluatePawns();
template <Side side>
int32_t evaluateKing();
template <Side side>
int32_t evaluateTrappedBishops();
template <Side side>
int32_t evaluateSeventhRank();

// Stage two.
void computeAttackMaps();
int32_t countThreats(Side side);
void computePinnedPieces();
// The same for the pinned knights, bishops, rooks and queens only, the men the piece terms
// count: the driver's form.
void computePinnedPiecesOnly();
int32_t evaluateKnights(Side side);
int32_t evaluateBishops(Side side);
int32_t evaluateRooks(Side side);
int32_t evaluateQueens(Side side);
template <Side side>
int32_t countThreats();
template <Side side>
int32_t evaluateKnights();
template <Side side>
int32_t evaluateBishops();
template <Side side>
int32_t evaluateRooks();
template <Side side>
int32_t evaluateQueens();

// The activity of side's piece on square, counted over its pieceAttacks set (the x-ray rule of
// engine/board/attacks.h that the piece terms use); shared with the endgame king.
int32_t pieceMobility(Square square, Side side);

// The term functions by PieceType: pawn structure, the four piece terms, king safety.
using PieceEvaluator = int32_t (*)(Side side);
extern const PieceEvaluator pieceEvaluators[7];

// Endgame specialists, scores for sideToMove.
int32_t evaluateKpk(Side sideToMove);
int32_t evaluateLoneKing(Side sideToMove, Side loneSide);
int32_t evaluateKbnk(Side sideToMove, Side loneSide);

// The corrections applied to the sum of the terms, in this order.
int32_t tradingDownCorrection();                 // the amount to add
int32_t correctOppositeBishops(int32_t result);  // the result, halved or not
int32_t correctCannotWin(int32_t result);        // the result, or 0
