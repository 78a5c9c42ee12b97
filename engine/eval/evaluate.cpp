// The evaluation driver: early returns for mate windows and the specialist endings, the two
// lazy stages with self-adjusting margins, and the corrections applied to their sum.
#include "engine/board/attacks.h"
#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_support.h"
#include "engine/eval/eval_terms.h"
#include "engine/eval/eval_trace.h"

// The margins persist from one evaluation to the next and decide which stages run, so the score of
// a position can depend on what was evaluated since startEvaluationRoot last reset them.
int32_t positionalMargin[2] = {150, 150};
int32_t pieceMargin[2] = {150, 150};
Side rootSide = White;
int16_t rootPawnCount = 16;
int16_t rootPieceCount = 16;
Bitboard pieceSet[2];
uint32_t producedSets;

// The pointer type selects the overloads that take a Side at run time, not the templates. The
// NoPiece entry is null and must not be called.
const PieceEvaluator pieceEvaluators[7] = {
    nullptr, evaluatePawns, evaluateKnights, evaluateBishops, evaluateRooks, evaluateQueens, evaluateKing,
};
static_assert(Pawn == 1 && Knight == 2 && Bishop == 3 && Rook == 4 && Queen == 5 && King == 6,
              "pieceEvaluators lists its terms in PieceType order");

namespace {

constexpr int32_t StartMargin = 150;

int bothSidesPawnCount() {
    return popCount(pos.pieces[White][Pawn] | pos.pieces[Black][Pawn]);
}

// Records what a term gave White and Black and returns White minus Black.
template <bool Traced>
inline int32_t termDifference(EvalTerm which, int32_t white, int32_t black, EvalTrace* trace) {
    if constexpr (Traced) {
        trace->term[which][White] = white;
        trace->term[which][Black] = black;
    }
    return white - black;
}

// Between the terms of the flattened driver: the compiler may not keep values read from the
// position before this point, so it reads them again instead of holding them in registers
// across the terms and spilling them to the stack.
inline void freshReads() {
    asm volatile("" ::: "memory");
}

// The stages sum their terms as White minus Black; the driver turns that to the side to move.
template <bool Traced>
int32_t stageOne(EvalTrace* trace) {
    // The moved men are worked out only while at least one side is still developing; otherwise
    // both sides get empty sets.
    const MovedMen moved = stillDeveloping(White) || stillDeveloping(Black) ? movedMen() : MovedMen{0, 0, 0};
    int32_t s1 = termDifference<Traced>(TermDevelopment, developmentOf<White>(moved),
                                        developmentOf<Black>(moved), trace);
    freshReads();
    // C++ does not fix the order in which the two arguments are evaluated, so neither side's term
    // may rely on the other side's having run. Both are finished before the next statement, which
    // lets later terms read the pawn sets of both sides.
    s1 += termDifference<Traced>(TermPawns, evaluatePawns<White>(), evaluatePawns<Black>(), trace);
    s1 += termDifference<Traced>(TermKing, evaluateKing<White>(), evaluateKing<Black>(), trace);
    freshReads();
    s1 += termDifference<Traced>(TermTrappedBishops, evaluateTrappedBishops<White>(),
                                 evaluateTrappedBishops<Black>(), trace);
    s1 += termDifference<Traced>(TermSeventhRank, evaluateSeventhRank<White>(), evaluateSeventhRank<Black>(),
                                 trace);
    return s1;
}

template <bool Traced>
int32_t stageTwo(EvalTrace* trace) {
    // Must come first: countThreats and the pin search both read the attack maps, and the maps
    // would otherwise belong to an earlier position. Debug builds assert this.
    computeAttackMaps();
    const int32_t threatsWhite = countThreats<White>();
    const int32_t threatsBlack = countThreats<Black>();
    // Threatened men count against their owner: 3 for White and 1 for Black give -60 + 20 = -40.
    int32_t s2 = termDifference<Traced>(TermThreats, -20 * threatsWhite, -20 * threatsBlack, trace);
    if constexpr (Traced) {
        trace->threatCount[White] = threatsWhite;
        trace->threatCount[Black] = threatsBlack;
    }
    // The pins have to be in place before the piece terms, which count the pinned men.
    computePinnedPiecesOnly();
    s2 += termDifference<Traced>(TermKnights, evaluateKnights<White>(), evaluateKnights<Black>(), trace);
    s2 += termDifference<Traced>(TermBishops, evaluateBishops<White>(), evaluateBishops<Black>(), trace);
    s2 += termDifference<Traced>(TermRooks, evaluateRooks<White>(), evaluateRooks<Black>(), trace);
    s2 += termDifference<Traced>(TermQueens, evaluateQueens<White>(), evaluateQueens<Black>(), trace);
    return s2;
}

template <bool Traced>
int32_t earlyReturn(EvalPath path, int32_t result, EvalTrace* trace) {
    // Early results bypass the corrections, so the sum before them equals the result and the
    // trace's correction fields stay 0.
    if constexpr (Traced) {
        trace->path = path;
        trace->beforeCorrections = result;
        trace->result = result;
    }
    return result;
}

// Flattened: every term is inlined into the one driver that the search calls.
template <bool Traced>
[[gnu::flatten]] int32_t evaluateFrom(int32_t alpha, int32_t beta, EvalTrace* trace) {
    forgetProducedSets();
    const Side us = pos.state.sideToMove;
    const Side them = us ^ 1;
    const int32_t m = pos.state.material[us] - pos.state.material[them];
    if constexpr (Traced) {
        *trace = EvalTrace{};
        trace->us = us;
        trace->material[White] = pos.state.material[White];
        trace->material[Black] = pos.state.material[Black];
    }

    // No static score can matter in a window beyond the mate scores, so the bare material
    // difference is enough.
    if (alpha > MateThreshold || beta < -MateThreshold)
        return earlyReturn<Traced>(EvalPath::MateWindow, m, trace);
    // The specialist endings all have a side with nothing but its king: one test for the common case.
    if (pos.state.material[White] == 0 || pos.state.material[Black] == 0) [[unlikely]] {
        // One side has no material here, so a total of 100 means the other has a single pawn and
        // nothing else.
        if (pos.state.material[White] + pos.state.material[Black] == 100)
            return earlyReturn<Traced>(EvalPath::KingPawnKing, evaluateKpk(us), trace);
        // A bare king facing pawns, other than the single-pawn case above, matches neither test
        // and goes on to the general evaluation.
        if (pos.state.material[them] == 0 && !pos.pieces[us][Pawn])
            return earlyReturn<Traced>(EvalPath::LoneKing, evaluateLoneKing(us, them), trace);
        if (pos.state.material[us] == 0 && !pos.pieces[them][Pawn])
            return earlyReturn<Traced>(EvalPath::LoneKing, evaluateLoneKing(us, us), trace);
    }

    // Needed even if both stages are skipped: the test below reads gamePhase, and the corrections
    // read gamePhase and pieceSet.
    prepareEvaluation();
    int32_t result = m;
    EvalPath path = EvalPath::MaterialOnly;
    // Stage one is skipped when material alone is outside the window by more than a margin. With
    // margins of 150 and a window of 100 to 101, m from -50 to 251 runs it and 252 does not. A
    // gamePhase above 6 runs it regardless.
    if ((m + positionalMargin[us] >= alpha && m - positionalMargin[them] <= beta) || gamePhase > 6) {
        freshReads();
        const int32_t sign = us == White ? 1 : -1;
        const int32_t s1 = sign * stageOne<Traced>(trace);
        result = m + s1;
        path = EvalPath::StageOne;
        if constexpr (Traced) trace->stageOne = s1;
        // Only stage two is still to come, so the narrower question of what the pieces can add is
        // put to pieceMargin.
        if (result + pieceMargin[us] >= alpha && result - pieceMargin[us] <= beta) {
            freshReads();
            const int32_t s2 = sign * stageTwo<Traced>(trace);
            // positionalMargin covers both stages because the first test skips both; pieceMargin
            // covers stage two alone. With both at 150, s1 = 40 and s2 = 180 raise them to 220 and
            // 180. Negative sums leave them unchanged.
            if (s2 > pieceMargin[us]) pieceMargin[us] = s2;
            if (s1 + s2 > positionalMargin[us]) positionalMargin[us] = s1 + s2;
            result += s2;
            path = EvalPath::Full;
            if constexpr (Traced) trace->stageTwo = s2;
        }
    }

    // The intermediate values let the trace record each correction as a difference, so the sum and
    // the three corrections add up to the result.
    const int32_t summed = result;
    result += tradingDownCorrection();
    const int32_t traded = result;
    result = correctOppositeBishops(result);
    const int32_t halved = result;
    result = correctCannotWin(result);
    if constexpr (Traced) {
        trace->path = path;
        trace->beforeCorrections = summed;
        trace->tradingDown = traded - summed;
        trace->oppositeBishops = halved - traded;
        trace->cannotWin = result - halved;
        trace->result = result;
    }
    return result;
}

}  // namespace

// Call this with the root position on the board, before the search moves away from it:
// tradingDownCorrection measures every later position against these counts.
void startEvaluationRoot() {
    rootSide = pos.state.sideToMove;
    positionalMargin[White] = positionalMargin[Black] = StartMargin;
    pieceMargin[White] = pieceMargin[Black] = StartMargin;
    const int pawns = bothSidesPawnCount();
    rootPawnCount = int16_t(pawns);
    // All men except pawns, both kings included: 16 in the starting position.
    rootPieceCount = int16_t(popCount(pos.state.occupiedAll) - pawns);
}

void prepareEvaluation() {
    // Repeated here for callers that run single terms without the driver.
    forgetProducedSets();
    gamePhase = gamePhaseOfMaterial();
    for (Side side = White; side <= Black; ++side) {
        const Bitboard* p = pos.pieces[side];
        pieceSet[side] = p[Knight] | p[Bishop] | p[Rook] | p[Queen];
    }
}

// From a lead of 200 the side to move gains 4 for each piece fewer and loses 8 for each pawn
// fewer: with rootPieceCount 16, 10 pieces left and one pawn gone, 24 - 8 = 16. The side behind
// gets the exact negative.
int32_t tradingDownCorrection() {
    const Side us = pos.state.sideToMove;
    const int32_t d = pos.state.material[us] - pos.state.material[us ^ 1];
    if (d > -200 && d < 200) return 0;
    const int32_t pawns = bothSidesPawnCount();
    const int32_t pieces = popCount(pieceSet[White] | pieceSet[Black]);
    if (d >= 200) return 4 * (rootPieceCount - pieces) + 8 * (pawns - rootPawnCount);
    return 4 * (pieces - rootPieceCount) + 8 * (rootPawnCount - pawns);
}

int32_t correctOppositeBishops(int32_t result) {
    if (gamePhase < 6) return result;
    const Bitboard white = pos.pieces[White][Bishop];
    const Bitboard black = pos.pieces[Black][Bishop];
    // Both sides must have no pieces besides bishops; a side without any fails the colour test
    // below.
    if (pieceSet[White] != white || pieceSet[Black] != black) return result;
    const bool opposite = ((white & lightSquares) && (black & darkSquares)) ||
                          ((white & darkSquares) && (black & lightSquares));
    // Division truncates towards zero, so 75 and -75 become 37 and -37, the same for either side.
    return opposite ? result / 2 : result;
}

// A pawnless side cannot win with less than a rook's value or with knights alone, so two knights
// (700) still count as unable. Only a score in that side's favour is cleared. It runs last because
// the trading correction can change the sign.
int32_t correctCannotWin(int32_t result) {
    const Side us = pos.state.sideToMove;
    const Side them = us ^ 1;
    const auto cannotWin = [](Side side) {
        return !pos.pieces[side][Pawn] &&
               (pos.state.material[side] < 550 || pieceSet[side] == pos.pieces[side][Knight]);
    };
    if (result > 0 && cannotWin(us)) result = 0;
    if (result < 0 && cannotWin(them)) result = 0;
    return result;
}

int32_t evaluate(int32_t alpha, int32_t beta) {
    // The null trace is never dereferenced, as every access to it is compiled only when Traced is
    // true.
    return evaluateFrom<false>(alpha, beta, nullptr);
}

int32_t evaluateWithTrace(int32_t alpha, int32_t beta, EvalTrace& trace) {
    // A traced call raises the lazy margins just as evaluate does.
    return evaluateFrom<true>(alpha, beta, &trace);
}
