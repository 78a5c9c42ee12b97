/*
 * Puts the global position in a known state and runs evaluation terms on it outside the driver.
 * The term helpers leave results in shared globals that later terms read, so their order of calls
 * matters. sumTermsDirectly, withCorrections and answeredBySpecialist all read the current
 * position and belong together, with no move between them.
 */
#include "tests/eval/eval_test_support.h"

#include <sstream>

#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_terms.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"

::testing::AssertionResult setUpFen(const std::string& fen) {
    initEngineOnce();
    char reason[200] = "";
    if (!setPositionFromFen(fen.c_str(), reason, sizeof reason))
        return ::testing::AssertionFailure() << "FEN refused: " << fen << ": " << reason;
    startEvaluationRoot();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult playMoves(const std::string& moves) {
    // An empty string plays nothing and succeeds. When a move is refused, the ones before it stay
    // played.
    std::istringstream in(moves);
    std::string text;
    while (in >> text) {
        startPly(1);
        generateAllMoves(1);
        removeIllegalMoves(1);
        bool found = false;
        for (ScoredMove* e = plyMoves[1]; e != plyMoves[2]; ++e) {
            char coordinates[8];
            if (text == moveToCoordinates(e->move, coordinates)) {
                Move m = e->move;
                makeMove(pos.state.sideToMove, m);
                found = true;
                // The list describes the position before the move, so the scan must stop here.
                break;
            }
        }
        if (!found) return ::testing::AssertionFailure() << "not a legal move: " << text;
    }
    return ::testing::AssertionSuccess();
}

Square squareOf(const char* name) {
    // Counts from a1 = 0 along the ranks: "e4" gives 3 * 8 + 4 = 28. There is no range check.
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

int32_t stageOneTerm(int32_t (*term)(Side), Side side) {
    prepareEvaluation();
    // Called for the passed and weak pawns it records, not for the score; a king term for one side
    // also looks at the other side's weak pawns.
    evaluatePawns(White);
    evaluatePawns(Black);
    return term(side);
}

int32_t stageTwoTerm(int32_t (*term)(Side), Side side) {
    prepareEvaluation();
    evaluatePawns(White);
    evaluatePawns(Black);
    computeAttackMaps();
    computePinnedPieces();
    return term(side);
}

DirectSum sumTermsDirectly() {
    const Side us = pos.state.sideToMove;
    const Side them = us ^ 1;
    prepareEvaluation();
    DirectSum sum{pos.state.material[us] - pos.state.material[them], 0, 0};
    int32_t (*const stageOneTerms[])(Side) = {evaluateDevelopment, evaluatePawns, evaluateKing,
                                              evaluateTrappedBishops, evaluateSeventhRank};
    // Each term runs for both sides before the next starts, so both pawn structures are ready when
    // evaluateKing runs.
    for (auto term : stageOneTerms) {
        // A separate statement fixes our side first; within one subtraction C++ leaves the order
        // of the two calls open.
        const int32_t forUs = term(us);
        sum.stageOne += forUs - term(them);
    }
    computeAttackMaps();
    const int32_t threatsUs = countThreats(us);
    // Our own count lowers the sum: 3 for us and 1 for them give 20 * (1 - 3) = -40.
    sum.stageTwo = 20 * (countThreats(them) - threatsUs);
    computePinnedPieces();
    int32_t (*const stageTwoTerms[])(Side) = {evaluateKnights, evaluateBishops, evaluateRooks,
                                              evaluateQueens};
    for (auto term : stageTwoTerms) {
        const int32_t forUs = term(us);
        sum.stageTwo += forUs - term(them);
    }
    return sum;
}

int32_t withCorrections(int32_t sum) {
    return correctCannotWin(correctOppositeBishops(sum + tradingDownCorrection()));
}

bool answeredBySpecialist() {
    const Side us = pos.state.sideToMove;
    const Side them = us ^ 1;
    // A total of 100 is a single pawn on the board, whichever side owns it.
    if (pos.state.material[White] + pos.state.material[Black] == 100) return true;
    // A bare king faces pieces without pawns; one pawn beside a queen makes this false.
    if (pos.state.material[them] == 0 && !pos.pieces[us][Pawn]) return true;
    return pos.state.material[us] == 0 && !pos.pieces[them][Pawn];
}
