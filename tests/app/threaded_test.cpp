// The worker thread and the user-interface thread together: the clock's stop request, seconds
// carried over from one search to the next, a new game and the end of the program during a
// search. The searches here have no depth limit, so only a stop request ends them.
#include "engine/notation/fen.h"
#include "engine/search/think.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace {

Square sq(const char* name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

class WorkerThread : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        startProgram();
        handheld::test::setDesktopFocus(true);
        handheld::test::runUntilIdle();
        setDepth(2);
    }
    // The user's move, answered by a search that runs until it is stopped.
    void moveAndSearchUntilStopped(const char* move) {
        depthLimit = 0;
        playMove(move);
        ASSERT_EQ(chessApp.state, EngineThinking);
        ASSERT_NE(chessApp.thinkThread, nullptr);
    }
    int cellAt(const char* square) const { return chessApp.view.grid.cell(square[0] - 'a', '8' - square[1]); }
};

TEST_F(WorkerThread, TheClockStopsTheSearchWhenTheTimePerMoveIsUsedUp) {
    chessApp.youClock.totalSeconds = 0;
    handheld::test::runFor(3000);  // the user thinks for three seconds
    EXPECT_EQ(chessApp.youClock.totalSeconds, 3);
    moveAndSearchUntilStopped("e2e4");
    handheld::test::runFor(14000);
    EXPECT_EQ(chessApp.meClock.totalSeconds, 14);
    EXPECT_EQ(chessApp.meClock.moveSeconds, 14);
    EXPECT_EQ(chessApp.state, EngineThinking);
    EXPECT_EQ(chessApp.youClock.totalSeconds, 3);
    handheld::test::runFor(1000);
    EXPECT_EQ(chessApp.meClock.moveSeconds, 0);
    waitForComputer();
    EXPECT_EQ(chessApp.state, UserToMove);
    EXPECT_EQ(chessApp.meClock.totalSeconds, 15);
    EXPECT_EQ(chessApp.plyCount, 2);
    EXPECT_EQ(chessApp.view.historyEntryCount(), 2);
    EXPECT_EQ(savedBytes().size(), 468u);
}

TEST_F(WorkerThread, SecondsLeftOverFromASearchCountTowardsTheNext) {
    moveAndSearchUntilStopped("e2e4");
    handheld::test::runFor(7000);
    stopComputerAndWait();  // the search ends by itself after seven seconds
    EXPECT_EQ(chessApp.meClock.moveSeconds, 7);
    moveAndSearchUntilStopped("d2d4");
    handheld::test::runFor(7000);
    EXPECT_EQ(chessApp.meClock.moveSeconds, 14);
    EXPECT_FALSE(searchFlagSet(StopSearch));
    EXPECT_EQ(chessApp.state, EngineThinking);
    handheld::test::runFor(1000);  // the eighth second of this search is the fifteenth
    waitForComputer();
    EXPECT_EQ(chessApp.meClock.moveSeconds, 0);
    EXPECT_EQ(chessApp.meClock.totalSeconds, 15);
    EXPECT_EQ(chessApp.plyCount, 4);
}

TEST_F(WorkerThread, AShorterTimePerMoveStopsTheSearchAtTheNextTick) {
    moveAndSearchUntilStopped("e2e4");
    handheld::test::runFor(9000);
    EXPECT_EQ(chessApp.state, EngineThinking);
    chessApp.gameSettings.timePerMove = 5;
    handheld::test::runFor(1000);
    waitForComputer();
    EXPECT_EQ(chessApp.meClock.totalSeconds, 10);
    EXPECT_EQ(chessApp.meClock.moveSeconds, 0);
    EXPECT_EQ(chessApp.plyCount, 2);
}

TEST_F(WorkerThread, AnInactiveWindowStopsTheClocks) {
    moveAndSearchUntilStopped("e2e4");
    handheld::test::runFor(2000);
    handheld::test::setDesktopFocus(false);
    handheld::test::runFor(30000);
    EXPECT_EQ(chessApp.meClock.totalSeconds, 2);
    EXPECT_EQ(chessApp.state, EngineThinking);  // no stop request from the clock meanwhile
    handheld::test::setDesktopFocus(true);
    handheld::test::runFor(13000);
    waitForComputer();
    EXPECT_EQ(chessApp.meClock.totalSeconds, 15);
}

TEST_F(WorkerThread, ANewGameConfirmedDuringASearchBeginsWhenTheSearchReports) {
    playMove("e2e4");
    waitForComputer();
    const std::vector<BYTE> saved = savedBytes();
    moveAndSearchUntilStopped("d2d4");
    boxAnswers = {IDYES, IDYES};
    SendMessageW(window(), WM_COMMAND, MAKEWPARAM(IDM_NEW, 0), 0);
    EXPECT_EQ(chessApp.state, NewGamePending);
    EXPECT_EQ(cellAt("d4") & CellPieceMask, 2);  // the board keeps the old position until the search ends
    SendMessageW(window(), WM_COMMAND, MAKEWPARAM(IDM_NEW, 0), 0);  // confirmed twice
    EXPECT_EQ(chessApp.state, NewGamePending);
    waitForComputer();
    EXPECT_EQ(boxes.size(), 2u);  // the two questions, no end-of-game box
    for (const RecordedBox& box : boxes) EXPECT_EQ(box.caption, u"Start new game");
    EXPECT_EQ(chessApp.state, UserToMove);
    EXPECT_EQ(chessApp.verdict, 0);
    EXPECT_EQ(chessApp.plyCount, 0);
    EXPECT_EQ(chessApp.view.historyEntryCount(), 0);
    EXPECT_EQ(status(), PromptText);
    EXPECT_EQ(pos.board[sq("d2")], Pawn);
    EXPECT_EQ(pos.board[sq("e2")], Pawn);
    EXPECT_EQ(pos.stackTop, -1);
    EXPECT_EQ(cellAt("d4") & CellPieceMask, 0);
    EXPECT_EQ(savedBytes(), saved);  // no save for the stopped search
    EXPECT_EQ(chessApp.meClock.totalSeconds, 0);
    // The new game is played normally.
    depthLimit = 2;
    playMove("e2e4");
    waitForComputer();
    EXPECT_EQ(chessApp.plyCount, 2);
}

TEST_F(WorkerThread, ClosingDuringASearchEndsItAndTheNextStartShowsThePositionBeforeTheMove) {
    for (UINT closing : {UINT(WM_CLOSE), UINT(WM_CLOSE_PROGRAM)}) {
        chessApp.newGame(false);
        setDepth(2);
        playMove("e2e4");
        waitForComputer();
        const std::vector<BYTE> saved = savedBytes();
        const int32_t youSeconds = chessApp.youClock.totalSeconds;
        moveAndSearchUntilStopped("d2d4");
        PostMessageW(window(), closing, 0, 0);
        handheld::test::runUntilIdle();
        EXPECT_TRUE(handheld::test::quitPosted());
        EXPECT_EQ(chessApp.thinkThread, nullptr);  // the search has ended and was waited for
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(savedBytes(), saved);

        restartProgram();
        handheld::test::setDesktopFocus(true);
        EXPECT_EQ(pos.board[sq("d2")], Pawn);
        EXPECT_EQ(pos.board[sq("d4")], NoPiece);
        EXPECT_EQ(pos.board[sq("e4")], Pawn);
        EXPECT_EQ(chessApp.plyCount, 2);
        EXPECT_EQ(chessApp.youClock.totalSeconds, youSeconds);
        EXPECT_EQ(chessApp.state, UserToMove);
    }
}

TEST_F(WorkerThread, TheApplicationObjectWaitsForARunningSearchWhenItGoesAway) {
    moveAndSearchUntilStopped("e2e4");
    HANDLE thread = chessApp.thinkThread;
    ASSERT_NE(thread, nullptr);
    chessApp.stopAndWaitForSearch();
    EXPECT_EQ(chessApp.thinkThread, nullptr);
    EXPECT_TRUE(searchFlagSet(StopSearch));
    handheld::test::runUntilIdle();  // its report arrives afterwards and is left alone
    EXPECT_EQ(chessApp.state, EngineThinking);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
