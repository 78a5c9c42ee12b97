// The alpha-beta search below the root: mate and repetition at entry, the single-reply and
// check extensions (seen through the depth the node stores), the null move's conditions,
// futility, the stop request, the queen-threat test and the null move itself.
#include <gtest/gtest.h>

#include "engine/board/attacks.h"
#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/board/score.h"
#include "engine/board/table_memory.h"
#include "engine/board/tables.h"
#include "engine/eval/eval.h"
#include "engine/eval/pawn_hash.h"
#include "engine/movegen/movegen.h"
#include "engine/search/ordering.h"
#include "engine/search/search.h"
#include "engine/search/search_state.h"
#include "engine/search/transposition.h"
#include "tests/search/search_test_support.h"

namespace {

class SearchNodeTest : public SearchTest {
  protected:
    void SetUp() override {
        SearchTest::SetUp();
        clearMoveOrdering();
        startEvaluationRoot();
        iterationDepth = 0;
        rootBestScore = NoRootScore;
        rootMaterialBalance = 0;
        for (auto& side : queenThreatAt)
            for (int16_t& flag : side) flag = 0;
        for (int16_t& flag : inCheckAt) flag = 0;
    }
    void TearDown() override {
        clearSearchFlags(StopSearch);
        SearchTest::TearDown();
    }
    // The search reads the move that led to its node: the node's position is reached by
    // playing `move` from `before`.
    void reach(const char* before, const char* move) {
        ASSERT_TRUE(setUpFen(before));
        ASSERT_TRUE(playMoves(move));
        // A search called at any ply starts its lists where the store starts.
        for (int ply = 2; ply <= MaxPly; ++ply) plyMoves[ply] = plyMoves[1];
        startEvaluationRoot();
        rootMaterialBalance =
            int16_t(pos.state.material[pos.state.sideToMove ^ 1] - pos.state.material[pos.state.sideToMove]);
        pos.computerSide = pos.state.sideToMove ^ 1;
        searchNodes = 0;
    }
    // The depth in plies stored for the current position, -1 when nothing is stored.
    static int storedDepth() {
        const HashEntry* bucket =
            &hashTable[pos.state.sideToMove][(uint32_t(hashKey) & uint32_t(hashTableMask)) & ~1u];
        for (int slot = 0; slot < 2; ++slot)
            if (bucket[slot].bound && bucket[slot].keyLow == uint32_t(hashKey) &&
                bucket[slot].keyHigh == uint32_t(hashKey >> 32))
                return bucket[slot].depth;
        return -1;
    }
    static bool nullMoveWasLastAct() { return pos.gameStack[pos.stackTop + 1].move == NullMove; }
};

TEST_F(SearchNodeTest, CheckmatedNodeScoresItsPly) {
    reach("1r2k3/8/8/8/8/8/r7/6K1 b - - 0 1", "b8b1");  // Rb1 mates
    EXPECT_EQ(search(2, 36, -ScoreMax, ScoreMax, PvNode), matedAt(2));
    EXPECT_EQ(search(5, 0, -ScoreMax, ScoreMax, NonPvNode), matedAt(5)) << "at the horizon too";
}

TEST_F(SearchNodeTest, OneEarlierOccurrenceInsideTheSearchIsADraw) {
    ASSERT_TRUE(setUpFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
    ASSERT_TRUE(playMoves("a1a2 e8d8 a2a1 d8e8"));
    ASSERT_EQ(repetitionCount(), 1);
    searchNodes = 0;
    EXPECT_EQ(search(2, 60, -ScoreMax, ScoreMax, PvNode), 0);
    EXPECT_EQ(searchNodes, 1u) << "nothing below it is searched";
}

TEST_F(SearchNodeTest, SingleReplyIsSearchedOnePlyDeeper) {
    // White's king, checked along the first rank, has only f2. At depth 0, with no check
    // extension (iteration 0), the node is searched one ply deep instead of quiesced.
    reach("r3k3/8/8/8/8/8/6PP/6K1 b - - 0 1", "a8a1");
    search(2, 0, -ScoreMax, ScoreMax, PvNode);
    EXPECT_EQ(storedDepth(), 1);
    // With two replies the node goes to the quiescence search, which stores depth 0.
    reach("r3k3/8/8/8/8/8/7P/6K1 b - - 0 1", "a8a1");
    search(2, 0, -ScoreMax, ScoreMax, PvNode);
    EXPECT_LE(storedDepth(), 0);
}

TEST_F(SearchNodeTest, CheckExtensionStopsAtTheHorizon) {
    // White in check with several replies; the iteration of depth 3 extends checks up to ply 6.
    const char* before = "4k3/8/8/8/8/8/2r5/4K3 b - - 0 1";
    iterationDepth = 36;
    for (int ply : {6, 7}) {
        reach(before, "c2c1");
        ASSERT_TRUE(isAttacked(pos.state.kingSquare[White], Black));
        for (int16_t& flag : inCheckAt) flag = 0;
        iterationDepth = 36;
        search(ply, 12, -ScoreMax, ScoreMax, NonPvNode);
        EXPECT_EQ(storedDepth(), ply <= 6 ? 2 : 1) << "ply " << ply;
    }
}

TEST_F(SearchNodeTest, NullMoveCutsOffOnlyWhereAllowed) {
    // White is a queen up; against a low beta passing is enough. The record above the top of
    // the game stack tells whether the node's last act was the null move.
    const char* before = "4k3/pp6/8/8/7n/8/PP6/3QK3 b - - 0 1";
    struct Case {
        const char* what;
        int depth;
        NodeKind kind;
        bool nullTried;
    } cases[] = {
        {"non-pv node", 48, NonPvNode, true},
        {"pv node", 48, PvNode, false},
        {"depth of one ply", 12, NonPvNode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reach(before, "h4g6");
        EXPECT_GE(search(2, c.depth, -200, -199, c.kind), -199);
        EXPECT_EQ(nullMoveWasLastAct(), c.nullTried);
    }
    reach("4k3/pp6/8/8/7n/8/PP6/3NK3 b - - 0 1", "h4g6");
    search(2, 48, -2000, -1999, NonPvNode);
    EXPECT_FALSE(nullMoveWasLastAct()) << "nothing but a knight besides the pawns";
    reach(before, "h4f3");
    ASSERT_TRUE(isAttacked(pos.state.kingSquare[White], Black));
    search(2, 48, -2000, -1999, NonPvNode);
    EXPECT_FALSE(nullMoveWasLastAct()) << "in check";
    // Right after a null move (Black passed) no second one.
    ASSERT_TRUE(setUpFen(before));
    startEvaluationRoot();
    makeNullMove(Black);
    search(2, 48, -200, -199, NonPvNode);
    EXPECT_NE(pos.gameStack[pos.stackTop + 1].move, NullMove);
    unmakeNullMove(Black);
    EXPECT_TRUE(positionIsOk());
}

TEST_F(SearchNodeTest, FutilityPrunesEveryMoveThatCannotReachAlpha) {
    // White is a queen and a rook down; at depth 12 nothing it has reaches alpha - 300: the
    // node returns its static score without searching a move.
    reach("1q2k2r/8/8/8/8/8/P7/K6n b - - 0 1", "h1g3");
    int32_t alpha = -1000, beta = -999;
    startEvaluationRoot();
    int32_t expected = evaluate(alpha, beta);
    startEvaluationRoot();
    searchNodes = 0;
    EXPECT_EQ(search(2, 12, alpha, beta, NonPvNode), expected);
    EXPECT_EQ(searchNodes, 1u);
    // A pv node is never pruned.
    startEvaluationRoot();
    searchNodes = 0;
    search(2, 12, alpha, beta, PvNode);
    EXPECT_GT(searchNodes, 1u);
}

TEST_F(SearchNodeTest, StoppedSearchReturnsTheRootScoreWithTheSignOfItsPly) {
    reach("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", "f1c4");
    rootBestScore = 123;
    setSearchFlags(StopSearch);
    clearHashTables();
    EXPECT_EQ(search(2, 48, -1000, 1000, PvNode), -123);
    EXPECT_EQ(search(3, 48, -1000, 1000, PvNode), 123);
    // Nothing stored by nodes that saw the stop.
    EXPECT_EQ(storedDepth(), -1);
}

TEST_F(SearchNodeTest, QueenThreatNextToTheKing) {
    struct Case {
        const char* what;
        const char* fen;
        Side side;
        int threat;
    } cases[] = {
        {"queen and knight aim at h7", "6k1/5ppp/8/6N1/8/3Q4/8/6K1 w - - 0 1", Black, 1},
        {"queen alone", "6k1/5ppp/8/8/8/3Q4/8/6K1 w - - 0 1", Black, 0},
        {"h7 defended by a knight", "5nk1/5ppp/8/6N1/8/3Q4/8/6K1 w - - 0 1", Black, 0},
        {"bishop behind the queen supports", "6k1/5ppp/8/8/8/3Q4/2B5/6K1 w - - 0 1", Black, 1},
        {"no queen", "6k1/5ppp/8/6N1/8/3B4/8/6K1 w - - 0 1", Black, 0},
        {"queen reaches g7 without support", "6k1/5ppp/8/6N1/8/8/8/Q5K1 w - - 0 1", Black, 0},
        {"white king threatened on f1", "6k1/8/8/8/8/3qn3/5PPP/6K1 b - - 0 1", White, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setUpFen(c.fen));
        EXPECT_EQ(queenThreat(c.side), c.threat);
    }
}

TEST_F(SearchNodeTest, NullMovePassesAndComesBack) {
    ASSERT_TRUE(setUpFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
    uint64_t key = hashKey, pawns = pawnKey;
    int32_t top = pos.stackTop, irreversible = lastIrreversible;
    makeNullMove(Black);
    EXPECT_EQ(pos.state.sideToMove, White);
    EXPECT_EQ(pos.state.epSquare, -1);
    EXPECT_EQ(hashKey, key ^ sideKey ^ epKeys[squareOf("e3")]);
    EXPECT_EQ(pos.stackTop, top + 1);
    EXPECT_EQ(pos.gameStack[pos.stackTop].move, NullMove);
    EXPECT_EQ(pawnKey, pawns);
    EXPECT_EQ(lastIrreversible, irreversible);
    EXPECT_TRUE(positionIsOk());
    unmakeNullMove(Black);
    EXPECT_EQ(pos.state.sideToMove, Black);
    EXPECT_EQ(pos.state.epSquare, squareOf("e3"));
    EXPECT_EQ(hashKey, key);
    EXPECT_EQ(pos.stackTop, top);
    EXPECT_TRUE(positionIsOk());
}

}  // namespace
