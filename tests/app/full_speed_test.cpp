// Thinking at full speed changes only how fast the search goes: the same position searched to
// the same depth visits the same number of nodes and answers with the same move as with the 1 ms
// pauses.
#include "engine/search/search_state.h"
#include "engine/search/think.h"
#include "tests/app/app_fixture.h"

namespace {

struct Reply {
    uint64_t nodes;
    Move move;
    std::u16string history;
};

class FullSpeed : public AppTest {
  protected:
    void TearDown() override {
        setThinkingAtFullSpeed(false);
        AppTest::TearDown();
    }
    Reply replyTo(const char* move, bool fullSpeed) {
        setThinkingAtFullSpeed(fullSpeed);
        chessApp.newGame(false);
        handheld::test::runUntilIdle();
        setDepth(3);
        playMove(move);
        waitForComputer();
        return Reply{searchNodes, bestRootMove, historyEntry(0)};
    }
};

TEST_F(FullSpeed, TheSameDepthSearchesTheSameNodesAndAnswersTheSame) {
    startProgram();
    for (const char* move : {"e2e4", "g1f3"}) {
        const Reply paused = replyTo(move, false);
        const Reply fast = replyTo(move, true);
        EXPECT_GT(paused.nodes, 100u) << move;
        EXPECT_EQ(fast.nodes, paused.nodes) << move;
        EXPECT_EQ(fast.move, paused.move) << move;
        EXPECT_EQ(fast.history, paused.history) << move;
    }
}

}  // namespace
