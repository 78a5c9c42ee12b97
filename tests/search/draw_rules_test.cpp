// The fifty-move rule, the material draws and the repetition count.
#include <gtest/gtest.h>

#include <string>

#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/movegen/move.h"
#include "engine/search/search_state.h"
#include "tests/search/search_test_support.h"

namespace {

using DrawRulesTest = SearchTest;

// Plays `count` half-moves that are neither captures nor pawn moves nor castling.
::testing::AssertionResult playReversible(int count) {
    for (int i = 0; i < count; ++i) {
        Move chosen = 0;
        for (Move m : legalMoves()) {
            if (pos.board[moveTo(m)] != NoPiece || pos.board[moveFrom(m)] == Pawn || isCastling(m)) continue;
            chosen = m;
            break;
        }
        if (!chosen) return ::testing::AssertionFailure() << "no reversible move at half-move " << i;
        makeMove(pos.state.sideToMove, chosen);
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DrawRulesTest, MaterialDrawCountsOnlyFromTheFifthHalfMoveAfterTheCapture) {
    // White's king takes the last black piece: king and knight against king.
    ASSERT_TRUE(setUpFen("7k/8/8/8/8/8/1n6/KN6 w - - 0 1"));
    ASSERT_TRUE(playMoves("a1b2"));
    EXPECT_EQ(lastIrreversible, pos.stackTop);
    for (int plies = 0; plies < 5; ++plies) {
        EXPECT_FALSE(isDrawByRule()) << plies << " half-moves after the capture";
        ASSERT_TRUE(playReversible(1));
    }
    EXPECT_TRUE(isDrawByRule()) << "5 half-moves after the capture";
}

TEST_F(DrawRulesTest, InsufficientMaterial) {
    struct Case {
        const char* what;
        const char* fen;
        bool drawn;
    } cases[] = {
        {"bare kings", "7k/8/8/8/8/8/8/K7 w - - 0 1", true},
        {"king and knight", "7k/8/8/8/8/8/8/KN6 w - - 0 1", true},
        {"king and bishop against king and knight", "7k/8/5n2/8/8/8/8/KB6 w - - 0 1", true},
        {"two knights", "7k/8/8/8/8/8/8/KNN5 w - - 0 1", true},
        {"two knights against a bishop", "6bk/8/8/8/8/8/8/KNN5 w - - 0 1", true},
        {"two bishops on light squares", "7k/8/8/8/8/8/8/KB1B4 w - - 0 1", true},
        {"two bishops on dark squares", "7k/8/8/8/8/8/8/K1B1B3 w - - 0 1", true},
        {"two bishops on both colours", "7k/8/8/8/8/8/8/KBB5 w - - 0 1", false},
        {"bishop and knight", "7k/8/8/8/8/8/8/KBN5 w - - 0 1", false},
        {"a rook", "7k/8/8/8/8/8/8/KR6 w - - 0 1", false},
        {"two light bishops against a knight", "6nk/8/8/8/8/8/8/KB1B4 w - - 0 1", true},
        {"a pawn", "7k/8/8/8/8/8/P7/K7 w - - 0 1", false},
        {"black with two knights", "knn5/8/8/8/8/8/8/7K w - - 0 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setUpFen(c.fen));
        ASSERT_TRUE(playReversible(6));  // past the five half-moves the material test waits for
        EXPECT_EQ(isDrawByRule(), c.drawn);
    }
}

TEST_F(DrawRulesTest, FiftyMoveRuleAfterMoreThanHundredHalfMoves) {
    // A half-move clock of 0: the count starts at the set-up.
    ASSERT_TRUE(setUpFen("r3k3/p7/8/8/8/8/P7/R3K3 w - - 0 1"));
    int start = pos.stackTop;
    while (pos.stackTop - start < 100) {
        EXPECT_FALSE(isDrawByRule()) << pos.stackTop - start;
        ASSERT_TRUE(playReversible(1));
    }
    EXPECT_FALSE(isDrawByRule()) << "100 half-moves";
    ASSERT_TRUE(playReversible(1));
    EXPECT_TRUE(isDrawByRule()) << "101 half-moves";
}

TEST_F(DrawRulesTest, FenHalfmoveClockCountsTowardTheFiftyMoveRule) {
    struct Case {
        const char* clock;
        int played;  // reversible half-moves after the set-up
        bool drawn;
    };
    const Case cases[] = {
        {"100", 0, false}, {"100", 1, true}, {"95", 5, false},   {"95", 6, true},
        {"4", 96, false},  {"4", 97, true},  {"99999", 0, true}, {"99999", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("clock ") + c.clock + ", " + std::to_string(c.played) + " half-moves");
        ASSERT_TRUE(setUpFen(std::string("r3k3/p7/8/8/8/8/P7/R3K3 w - - ") + c.clock + " 60"));
        ASSERT_TRUE(playReversible(c.played));
        EXPECT_EQ(isDrawByRule(), c.drawn);
    }
    // The material test waits for five half-moves of the clock, not of the stack.
    ASSERT_TRUE(setUpFen("7k/8/8/8/8/8/8/KN6 w - - 5 70"));
    EXPECT_TRUE(isDrawByRule());
    ASSERT_TRUE(setUpFen("7k/8/8/8/8/8/8/KN6 w - - 4 70"));
    EXPECT_FALSE(isDrawByRule());
}

TEST_F(DrawRulesTest, RepetitionsAfterASetUpWithAClockStartAtTheSetUp) {
    // The clock's earlier positions are not on the stack: only the set-up position and
    // what follows it can repeat.
    ASSERT_TRUE(setUpFen("4k1n1/8/8/8/8/8/8/4K1N1 w - - 90 80"));
    ASSERT_TRUE(playMoves("g1f3 g8f6 f3g1"));
    EXPECT_EQ(repetitionCount(), 0);
    ASSERT_TRUE(playMoves("f6g8"));
    EXPECT_EQ(repetitionCount(), 1) << "the set-up position again";
    ASSERT_TRUE(playMoves("g1f3 g8f6 f3g1 f6g8"));
    EXPECT_EQ(repetitionCount(), 2);
}

TEST_F(DrawRulesTest, RepetitionCount) {
    ASSERT_TRUE(setUpFen(StartFenText));
    EXPECT_EQ(repetitionCount(), 0);
    ASSERT_TRUE(playMoves("g1f3 g8f6 f3g1"));
    EXPECT_EQ(repetitionCount(), 0) << "fewer than four half-moves";
    ASSERT_TRUE(playMoves("f6g8"));
    EXPECT_EQ(repetitionCount(), 1) << "the initial position again";
    ASSERT_TRUE(playMoves("g1f3"));
    EXPECT_EQ(repetitionCount(), 1) << "the position after g1f3 again";
    ASSERT_TRUE(playMoves("g8f6 f3g1 f6g8"));
    EXPECT_EQ(repetitionCount(), 2) << "the third occurrence";
    ASSERT_TRUE(playMoves("e2e4"));
    EXPECT_EQ(repetitionCount(), 0) << "a pawn move starts afresh";
}

TEST_F(DrawRulesTest, RepetitionNeedsTheSameSideToMove) {
    // The knights return, but White's rook took two moves to the same square: a different
    // side is to move when the placement repeats.
    ASSERT_TRUE(setUpFen("4k3/8/8/8/8/8/8/R3K2n w - - 0 1"));
    ASSERT_TRUE(playMoves("a1a2 h1g3 a2a1 g3h1"));
    EXPECT_EQ(repetitionCount(), 1);
    ASSERT_TRUE(setUpFen("4k3/8/8/8/8/8/8/R3K2n w - - 0 1"));
    ASSERT_TRUE(playMoves("a1a3 h1g3 a3a2 g3h1 a2a1"));
    EXPECT_EQ(repetitionCount(), 0);
}

}  // namespace
