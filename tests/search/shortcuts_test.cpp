// The search's shortcuts held to the full answers they stand for: the quick legality answer
// after a move against the attack test, and futility decided before a move is made against
// futility decided once it is made. Each runs over positions built to reach the shortcut's
// exceptions and over positions of random games.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/board/attacks.h"
#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/movegen/movegen.h"
#include "engine/search/futility.h"
#include "engine/search/search_state.h"
#include "tests/search/search_test_support.h"

namespace {

using ShortcutTest = SearchTest;

// Every generated move of the side to move, legal or not.
std::vector<Move> pseudoLegalMoves() {
    startPly(1);
    generateAllMoves(1);
    std::vector<Move> moves;
    for (const ScoredMove* e = plyMoves[1]; e < plyMoves[2]; ++e) moves.push_back(e->move);
    return moves;
}

// Calls check(where) in each of the positions, then in each position of a few reproducible
// random games from the start.
void inEachPosition(std::initializer_list<const char*> fens, void (*check)(const std::string& where)) {
    for (const char* fen : fens) {
        ASSERT_TRUE(setUpFen(fen));
        check(fen);
    }
    forEachRandomGamePosition(20240611, 40, 120, check);
}

// leftKingAttacked(us, m, ...) after each generated move equals the attack test.
void expectQuickLegalityAnswers(const std::string& where) {
    const Side us = pos.state.sideToMove;
    const Bitboard exposing = kingAttacked(us) ? AllSquares : exposingSquares(us);
    for (Move m : pseudoLegalMoves()) {
        makeMove(us, m);
        const bool attacked = kingAttacked(us);
        const bool answer = leftKingAttacked(us, m, exposing);
        unmakeMove(us ^ 1, m);
        EXPECT_EQ(answer, attacked) << coordinates(m) << " in " << where;
    }
}

}  // namespace

TEST_F(ShortcutTest, QuickLegalityAnswerEqualsTheAttackTest) {
    inEachPosition(
        {
            // En passant uncovering a diagonal through the captured pawn, and a rank through both.
            "4k3/5b2/8/3pP3/8/1K6/8/8 w - d6 0 1",
            "8/8/8/K2pP2r/8/8/8/4k3 w - d6 0 1",
            "8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1",
            "8/4b3/8/1Pp5/8/K7/8/4k3 w - c6 0 1",
            // En passant that takes a checking pawn, and one that leaves a check standing.
            "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
            "8/8/8/8/1k1Pp2R/8/8/4K3 b - d3 0 1",
            // Pinned men on lines and diagonals, a king stepping along a checking line.
            "4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1",
            "6k1/8/8/1b6/8/3B4/4K3/8 w - - 0 1",
            "3rk3/8/8/8/8/8/8/3K4 w - - 0 1",
            "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1",
            // Castling with a square attacked, and a double check.
            "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
            "4k3/8/8/8/1b6/8/8/r3K3 w - - 0 1",
        },
        expectQuickLegalityAnswers);
}

namespace {

// For every legal move m, with alpha just above what m can reach: when futileBeforeMake drops
// m, futile() once m is made drops it as well.
void expectFutilityBeforeMakeHolds(const std::string& where) {
    const Side us = pos.state.sideToMove;
    if (kingAttacked(us)) return;  // futility is off in check
    CheckSquares checks;
    findCheckSquares(us, checks);
    for (Move m : legalMoves()) {
        const int32_t reach = materialBalance(us) + pieceValue[pos.board[moveTo(m)]];
        for (bool strict : {true, false}) {
            const int32_t alpha = reach + 1;
            if (!futileBeforeMake(us, m, checks, 0, alpha, strict)) continue;
            makeMove(us, m);
            const bool futileOnceMade = futile(us, m, checks, 0, alpha, strict);
            unmakeMove(us ^ 1, m);
            EXPECT_TRUE(futileOnceMade) << coordinates(m) << (strict ? " (strict)" : "") << " in " << where;
        }
    }
}

}  // namespace

TEST_F(ShortcutTest, FutilityBeforeTheMoveAgreesWithFutilityAfterIt) {
    inEachPosition(
        {
            // Nd6xe8 takes the knight guarding g7: the queen on g3, backed by the rook, then
            // threatens the square next to the king, which the other knight no longer covers.
            "4n2k/4n2p/3N4/8/8/6Q1/8/K5R1 w - - 0 1",
            // The same with a pawn as the guard: Nc6xe7 leaves f6 to the king alone.
            "3n4/4ppk1/2N5/8/8/8/5Q2/K4R2 w - - 0 1",
            // The queen itself moves onto a line next to the king; a bishop behind backs it.
            "6k1/5ppp/8/8/8/8/1B6/K2Q4 w - - 0 1",
            // A move that opens the queen's line by leaving it, and one that closes it.
            "6k1/5p1p/6p1/8/8/2N5/1B6/K5Q1 w - - 0 1",
            "r5k1/5ppp/8/8/3Q4/8/1B6/K7 w - - 0 1",
        },
        expectFutilityBeforeMakeHolds);
}
