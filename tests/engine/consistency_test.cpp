// Consistency under random play: after every make and unmake the redundant copies agree
// with the piece sets, the keys equal those computed from scratch, and make followed by
// unmake restores everything.
#include "engine/board/makemove.h"
#include "engine/board/tables.h"
#include "engine_test_support.h"

namespace {

class ConsistencyTest : public EngineTest {
  protected:
    // Debug builds also run the engine's own check inside every make and unmake.
    void SetUp() override {
        EngineTest::SetUp();
        positionChecks = true;
    }
    void TearDown() override { positionChecks = false; }
};

// Makes m and checks what make promises; returns the word make left.
Move makeAndCheck(Move m) {
    const Side side = pos.state.sideToMove;
    const PieceType moving = pos.board[moveFrom(m)];
    const PieceType target = pos.board[moveTo(m)];
    const uint64_t pawnsBefore = pawnKey;
    const int32_t irreversibleBefore = lastIrreversible;
    makeMove(side, m);
    EXPECT_EQ(consistencyReport(), "") << "after making " << m;
    EXPECT_EQ(moveCaptured(m), target);
    EXPECT_EQ(pos.gameStack[pos.stackTop].move, m);
    EXPECT_EQ(pos.state.sideToMove, side ^ 1);
    const bool pawnInvolved = moving == Pawn || target == Pawn || isEnPassant(m);
    EXPECT_EQ(pawnKey != pawnsBefore, pawnInvolved) << m;
    const bool irreversible = moving == Pawn || target != NoPiece || isCastling(m);
    EXPECT_EQ(lastIrreversible, irreversible ? pos.stackTop : irreversibleBefore) << m;
    return m;
}

void unmakeAndCheck(Move m) {
    unmakeMove(pos.state.sideToMove, m);
    EXPECT_EQ(consistencyReport(), "") << "after unmaking " << m;
}

TEST_F(ConsistencyTest, RandomPlayKeepsThePositionConsistent) {
    std::mt19937 random(31337);
    const char* starts[] = {StartFen,
                            KiwipeteFen,
                            EndgameFen,
                            PromotionsFen,
                            MidgameFen,
                            SymmetricFen,
                            "r3k2r/1P4P1/8/3pP3/8/8/1p4p1/R3K2R w KQkq d6 0 1"};
    int made = 0;
    for (int game = 0; game < 35; ++game) {
        ASSERT_TRUE(setFen(starts[game % 7]));
        const PositionSnapshot atStart = takeSnapshot();
        std::vector<Move> path;
        for (int ply = 0; ply < 60; ++ply) {
            const std::vector<Move> moves = legalMoves(1);
            if (moves.empty()) break;
            // Try a few moves and take each back: everything must be as before.
            const PositionSnapshot before = takeSnapshot();
            for (int trial = 0; trial < 4; ++trial) {
                const Move m = makeAndCheck(moves[random() % moves.size()]);
                unmakeAndCheck(m);
                ++made;
                ASSERT_EQ(compareSnapshots(before, takeSnapshot()), "") << currentFen() << " move " << m;
                if (HasFailure()) return;
            }
            path.push_back(makeAndCheck(moves[random() % moves.size()]));
            ++made;
        }
        // Taking the whole path back returns to the start.
        while (!path.empty()) {
            unmakeAndCheck(path.back());
            path.pop_back();
        }
        ASSERT_EQ(compareSnapshots(atStart, takeSnapshot()), "") << starts[game % 7];
    }
    EXPECT_GT(made, 5000);
}

TEST_F(ConsistencyTest, KeysAfterAGameFromTheStartEqualKeysFromScratch) {
    std::mt19937 random(5);
    for (int game = 0; game < 20; ++game) {
        startNewGame();
        playRandomMoves(random, 120);
        const uint64_t key = hashKey, pawns = pawnKey;
        computeKeys();
        EXPECT_EQ(hashKey, key);
        EXPECT_EQ(pawnKey, pawns);
        EXPECT_EQ(consistencyReport(), "");
    }
}

TEST_F(ConsistencyTest, PawnKeyIgnoresPieceMoves) {
    const uint64_t pawns = pawnKey;
    Move knight = makeMoveWord(squareOf("g1"), squareOf("f3"));
    makeMove(White, knight);
    EXPECT_EQ(pawnKey, pawns);
    EXPECT_NE(hashKey, pos.gameStack[0].hashKey);
}

#ifndef NDEBUG
// With the checks on, a debug build stops at the first make that leaves (or finds) the
// position inconsistent.
TEST_F(ConsistencyTest, DebugBuildsStopAtAnInconsistentPosition) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    pos.state.occupied90 ^= 1;
    Move m = makeMoveWord(squareOf("e2"), squareOf("e4"));
    EXPECT_DEATH(makeMove(White, m), "positionIsOk");
}
#endif

}  // namespace
