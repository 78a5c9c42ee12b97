// The game flow through the window procedure: scripted key and command messages with the state,
// status line, history and saved game they lead to. The computer searches shallowly (depth 1
// or 2) so the scenarios stay quick.
#include "app/dialogs.h"
#include "engine/board/makemove.h"
#include "engine/movegen/move.h"
#include "engine/notation/fen.h"
#include "engine/search/think.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace {

Square sq(const char* name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

class GameFlow : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        startProgram();
        setDepth(2);
    }
    int cellAt(const char* square) const { return chessApp.view.grid.cell(square[0] - 'a', '8' - square[1]); }
};

TEST_F(GameFlow, StartsWithThePromptOnTheInitialPosition) {
    EXPECT_EQ(chessApp.state, UserToMove);
    EXPECT_EQ(status(), PromptText);
    EXPECT_EQ(chessApp.promotionLetter, 'Q');
    EXPECT_EQ(chessApp.gameSettings.timePerMove, 15);
    EXPECT_EQ(chessApp.viewSettings.font.lfHeight, 12);
    EXPECT_EQ(chessApp.viewSettings.font.lfWidth, 4);
    EXPECT_NE(chessApp.menuBar, nullptr);
    EXPECT_EQ(chessApp.view.cursorColumn, 4);
    EXPECT_EQ(chessApp.view.cursorRow, 6);
}

TEST_F(GameFlow, SelectingAndDeselectingAPiece) {
    pressAction();  // the cursor starts on e2
    EXPECT_EQ(status(), SelectedText);
    EXPECT_TRUE(chessApp.view.hasSelection());
    EXPECT_TRUE(cellAt("e2") & CellSelected);
    pressAction();
    EXPECT_EQ(status(), PromptText);
    EXPECT_FALSE(chessApp.view.hasSelection());
    EXPECT_FALSE(cellAt("e2") & CellSelected);
    EXPECT_EQ(chessApp.state, UserToMove);
    EXPECT_EQ(chessApp.plyCount, 0);
}

TEST_F(GameFlow, ARefusedSelectionOnAnEmptySquare) {
    moveCursorTo("e4");
    pressAction();
    EXPECT_EQ(status(), RefusedText);
    EXPECT_FALSE(chessApp.view.hasSelection());
    EXPECT_EQ(chessApp.state, UserToMove);
}

TEST_F(GameFlow, ABlackPawnCanBeSelectedButNotMoved) {
    moveCursorTo("e7");
    pressAction();
    EXPECT_EQ(status(), SelectedText);
    moveCursorTo("e5");
    pressAction();
    EXPECT_EQ(status(), RefusedText);
    EXPECT_TRUE(chessApp.view.hasSelection());  // the selection stays for another target
    EXPECT_EQ(pos.board[sq("e7")], Pawn);
    EXPECT_EQ(pos.board[sq("e5")], NoPiece);
    EXPECT_EQ(chessApp.state, UserToMove);
    EXPECT_EQ(chessApp.view.historyEntryCount(), 0);
    EXPECT_TRUE(savedBytes().empty());
    moveCursorTo("e7");
    pressAction();  // pressing the selected square again deselects it
    EXPECT_EQ(status(), PromptText);
}

TEST_F(GameFlow, AUserMoveAndTheComputersAnswer) {
    moveCursorTo("e2");
    pressAction();
    moveCursorTo("e4");
    handheld::test::pressKey(VK_RETURN);
    handheld::test::runUntilIdle();
    // The move is made and the search runs; while it does, only the view may be looked at.
    EXPECT_EQ(cellAt("e4") & CellPieceMask, 2);
    EXPECT_EQ(cellAt("e2") & CellPieceMask, 0);
    if (chessApp.thinkThread) {
        EXPECT_EQ(chessApp.state, EngineThinking);
        EXPECT_EQ(status(), ThinkingText);
    }
    EXPECT_EQ(historyEntry(chessApp.view.historyEntryCount() - 1), u"wPe2-e4");
    waitForComputer();
    EXPECT_EQ(chessApp.state, UserToMove);
    EXPECT_EQ(status(), PromptText);
    EXPECT_EQ(chessApp.plyCount, 2);
    ASSERT_EQ(chessApp.view.historyEntryCount(), 2);
    const Move reply = Move(chessApp.engine.lastMove);
    std::u16string expected = u"bX00-00";
    expected[1] = u" PNBRQK"[chessApp.engine.movedPiece];
    expected[2] = char16_t(u'a' + moveFrom(reply) % 8);
    expected[3] = char16_t(u'1' + moveFrom(reply) / 8);
    expected[5] = char16_t(u'a' + moveTo(reply) % 8);
    expected[6] = char16_t(u'1' + moveTo(reply) / 8);
    EXPECT_EQ(historyEntry(0), expected);
    EXPECT_EQ(historyEntry(1), u"wPe2-e4");
    EXPECT_EQ(pos.state.sideToMove, White);
    EXPECT_EQ(moveFrom(reply) / 8, 6 + (chessApp.engine.movedPiece != Pawn));  // Black moved a man of its own
    // The view shows the position, and the game is saved.
    for (Square s = 0; s < 64; ++s)
        EXPECT_EQ(chessApp.view.grid.pieceAt(s % 8, 7 - s / 8), pos.board[s] ? 1 << pos.board[s] : 0) << s;
    EXPECT_EQ(savedBytes().size(), 468u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GameFlow, APromotionAsksForThePiece) {
    struct Choice {
        int entry;  // in the list: Queen, Rock, Bishop, Knight
        char letter;
        PieceType piece;
    };
    for (const Choice& choice :
         {Choice{3, 'N', Knight}, Choice{1, 'R', Rook}, Choice{2, 'B', Bishop}, Choice{0, 'Q', Queen}}) {
        chessApp.newGame(false);
        setPosition("7k/4P3/8/8/8/8/8/K7 w - - 0 1");
        std::u16string dialogTitle;
        moveCursorTo("e7");
        pressAction();
        moveCursorTo("e8");
        handheld::test::atIdle([&] {
            HWND dialog = handheld::test::activeWindow();
            dialogTitle = handheld::test::windowText(dialog);
            EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_NEW_PIECE, LB_GETCURSEL, 0, 0), 0);  // "Queen" first
            SendDlgItemMessageW(dialog, IDC_NEW_PIECE, LB_SETCURSEL, choice.entry, 0);
            handheld::test::pressKey(VK_F1);  // "Done"
        });
        pressAction();
        EXPECT_EQ(dialogTitle, u"New piece");
        EXPECT_EQ(chessApp.promotionLetter, choice.letter);
        EXPECT_EQ(cellAt("e8") & CellPieceMask, 1 << choice.piece)
            << choice.letter;  // the search runs: the view only
        EXPECT_EQ(historyEntry(chessApp.view.historyEntryCount() - 1), u"wPe7-e8");
        waitForComputer();
        EXPECT_EQ(handheld::test::starvedModalLoops(), 0);
    }
}

TEST_F(GameFlow, AnIllegalPromotionStillAsksAndIsThenRefused) {
    setPosition("4k3/4P3/8/8/8/8/8/K7 w - - 0 1");  // e8 is taken: the pawn cannot move
    bool asked = false;
    moveCursorTo("e7");
    pressAction();
    moveCursorTo("e8");
    handheld::test::atIdle([&] {
        asked = handheld::test::windowText(handheld::test::activeWindow()) == u"New piece";
        handheld::test::pressKey(VK_F1);
    });
    pressAction();
    EXPECT_TRUE(asked);
    EXPECT_EQ(status(), RefusedText);
    EXPECT_TRUE(chessApp.view.hasSelection());
    EXPECT_EQ(chessApp.state, UserToMove);
}

TEST_F(GameFlow, CastlingIsEnteredAsAKingMoveOfTwoSquares) {
    const char* fen = "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R w KQkq - 0 1";
    setPosition(fen);
    playMove("e1g1");
    EXPECT_EQ(historyEntry(chessApp.view.historyEntryCount() - 1), u"wO-O");
    EXPECT_EQ(cellAt("g1") & CellPieceMask, 1 << King);
    EXPECT_EQ(cellAt("f1") & CellPieceMask, 1 << Rook);
    waitForComputer();

    chessApp.newGame(false);
    setPosition(fen);
    playMove("e1c1");
    EXPECT_EQ(historyEntry(0), u"wO-O-O");
    EXPECT_EQ(cellAt("c1") & CellPieceMask, 1 << King);
    EXPECT_EQ(cellAt("d1") & CellPieceMask, 1 << Rook);
    waitForComputer();
}

TEST_F(GameFlow, TheActionKeyIsIgnoredWhileTheComputerThinks) {
    depthLimit = 0;  // search until stopped
    playMove("d2d4");
    ASSERT_EQ(chessApp.state, EngineThinking);
    ASSERT_EQ(status(), ThinkingText);
    // Mark the clock line; the repaint that follows every key release draws over it.
    HDC dc = GetDC(window());
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT mark{0, 140, 150, 152};
    FillRect(dc, &mark, red);
    DeleteObject(red);
    ReleaseDC(window(), dc);
    moveCursorTo("g1");
    pressAction();
    EXPECT_EQ(chessApp.state, EngineThinking);
    EXPECT_EQ(status(), ThinkingText);
    EXPECT_FALSE(chessApp.view.hasSelection());
    EXPECT_EQ(chessApp.view.historyEntryCount(), 1);
    int marked = 0;
    for (int y = 140; y < 152; ++y)
        for (int x = 0; x < 80; ++x) marked += clientPixel(x, y) == handheld::test::rgb(255, 0, 0);
    EXPECT_EQ(marked, 0);
    stopComputerAndWait();
}

TEST_F(GameFlow, UserMatesTheComputer) {
    setPosition("6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1");
    playMove("a1a8");
    waitForComputer();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"You won!\r\nDo you want to start new game");
    EXPECT_EQ(boxes[0].caption, u"You win");
    EXPECT_EQ(boxes[0].type, UINT(MB_YESNO | MB_ICONINFORMATION));
    EXPECT_EQ(chessApp.verdict, 1);
    // The computer had no move: no entry and no ply for it, nothing saved.
    EXPECT_EQ(chessApp.view.historyEntryCount(), 1);
    EXPECT_EQ(historyEntry(0), u"wRa1-a8");
    EXPECT_EQ(chessApp.plyCount, 1);
    EXPECT_TRUE(savedBytes().empty());
    // "No" leaves the final position; the keys still work.
    EXPECT_EQ(chessApp.state, UserToMove);
    EXPECT_EQ(pos.board[sq("a8")], Rook);
    moveCursorTo("a8");
    pressAction();
    EXPECT_EQ(status(), SelectedText);
}

TEST_F(GameFlow, ComputerMatesTheUser) {
    setPosition("rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq - 0 2");
    boxAnswers.push_back(IDYES);
    playMove("g2g4");
    waitForComputer();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"I won!\r\nDo you want to start new game");
    EXPECT_EQ(boxes[0].caption, u"I won");
    EXPECT_EQ(chessApp.engine.lastMove & FromToMask, Move(sq("d8") * 64 + sq("h4")));
    // Yes: a new game, but the mating position was saved first.
    const std::vector<BYTE> saved = savedBytes();
    ASSERT_EQ(saved.size(), 468u);
    EXPECT_EQ(chessApp.state, UserToMove);
    EXPECT_EQ(chessApp.plyCount, 0);
    EXPECT_EQ(chessApp.verdict, 0);
    EXPECT_EQ(chessApp.view.historyEntryCount(), 0);
    EXPECT_EQ(pos.board[sq("d8")], Queen);
    // A game saved after the computer's mating move loads unchanged, the user to move.
    restartProgram();
    EXPECT_EQ(pos.board[sq("h4")], Queen);
    EXPECT_EQ(pos.state.sideToMove, White);
    EXPECT_EQ(chessApp.plyCount, 2);
}

TEST_F(GameFlow, StalemateIsADraw) {
    setPosition("7k/8/6Q1/8/8/8/8/K7 w - - 0 1");
    playMove("a1a2");
    waitForComputer();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"We draw!\r\nDo you want to start new game");
    EXPECT_EQ(boxes[0].caption, u"Draw");
    EXPECT_EQ(chessApp.verdict, 5);
    EXPECT_EQ(chessApp.plyCount, 1);
}

// Black's king can only shuttle between a8 and a7 (one legal move each time), White's rook
// shuttles between h1 and h2: the position after the fourth answer stands for the third time.
TEST_F(GameFlow, ThreefoldRepetitionIsADraw) {
    setPosition("k7/2K5/8/2N5/8/8/8/7R w - - 0 1");
    const char* moves[] = {"h1h2", "h2h1", "h1h2", "h2h1"};
    for (int i = 0; i < 4; ++i) {
        playMove(moves[i]);
        waitForComputer();
        EXPECT_EQ(boxes.size(), i < 3 ? 0u : 1u) << i;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Draw");
    EXPECT_EQ(chessApp.verdict, 6);
    EXPECT_EQ(chessApp.plyCount, 8);
    EXPECT_EQ(historyEntry(0), u"bKa7-a8");
}

// A game that fills the game stack ends drawn after the computer's move.
TEST_F(GameFlow, AGameThatFillsTheGameStackEndsDrawn) {
    // Knights out and back; the irreversible-move mark keeps the rules of fifty moves and
    // repetition out of it.
    const Move shuffle[4] = {makeMoveWord(sq("g1"), sq("f3")), makeMoveWord(sq("g8"), sq("f6")),
                             makeMoveWord(sq("f3"), sq("g1")), makeMoveWord(sq("f6"), sq("g8"))};
    for (int i = 0; pos.stackTop < MaxGameMoves - 3; ++i) {
        Move m = shuffle[i % 4];
        makeMove(pos.state.sideToMove, m);
        if (i % 4 == 3) lastIrreversible = pos.stackTop;
    }
    ASSERT_EQ(pos.state.sideToMove, White);
    chessApp.view.rebuild(pos);
    playMove("e2e4");
    waitForComputer();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Draw");
    EXPECT_EQ(chessApp.verdict, 6);
    // No further move fits.
    playMove("d2d4");
    EXPECT_EQ(status(), RefusedText);
    EXPECT_EQ(chessApp.state, UserToMove);
}

TEST_F(GameFlow, NewGameAsksFirst) {
    playMove("e2e4");
    waitForComputer();
    const std::vector<BYTE> saved = savedBytes();
    boxAnswers.push_back(IDNO);
    command(IDM_NEW);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Do you want to start new game?");
    EXPECT_EQ(boxes[0].caption, u"Start new game");
    EXPECT_EQ(boxes[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(chessApp.plyCount, 2);
    boxAnswers.push_back(IDYES);
    chessApp.youClock.totalSeconds = 30;
    command(IDM_NEW);
    EXPECT_EQ(chessApp.plyCount, 0);
    EXPECT_EQ(chessApp.youClock.totalSeconds, 0);
    EXPECT_EQ(chessApp.view.historyEntryCount(), 0);
    EXPECT_EQ(pos.board[sq("e2")], Pawn);
    EXPECT_EQ(status(), PromptText);
    EXPECT_EQ(savedBytes(), saved);  // a new game is not saved until the computer's first move
}

TEST_F(GameFlow, TheMessageBoxOfTheLayerAnswersTheNewGameQuestion) {
    chessApp.messageBox = MessageBoxW;
    playMove("e2e4");
    waitForComputer();
    handheld::test::atIdle([] { handheld::test::pressKey('Y'); });
    command(IDM_NEW);
    EXPECT_EQ(chessApp.plyCount, 0);
    EXPECT_EQ(handheld::test::starvedModalLoops(), 0);
}

TEST_F(GameFlow, CommandsWithoutAHandlerAndOtherKeysChangeNothing) {
    for (WORD id : {WORD(IDM_MENU), WORD(IDM_SELECT_ALL), WORD(IDM_QUIT_KEY), WORD(12345)}) command(id);
    for (UINT key : {UINT(VK_SPACE), UINT('A'), UINT(VK_F5)}) handheld::test::pressKey(key);
    handheld::test::runUntilIdle();
    EXPECT_EQ(chessApp.state, UserToMove);
    EXPECT_EQ(status(), PromptText);
    EXPECT_FALSE(handheld::test::quitPosted());
    EXPECT_TRUE(IsWindow(window()));
}

// The stylus: a tap on a square puts the cursor there and presses the action key; taps beside
// the board change nothing.
class Stylus : public GameFlow {
  protected:
    // Taps the middle of a square such as "e2" (or, with dx and dy, a point near it).
    void tap(const char* square, int dx = 0, int dy = 0) {
        const POINT origin = clientOrigin();
        const BoardView& v = chessApp.view;
        handheld::test::click(
            origin.x + v.boardLeft + (square[0] - 'a') * v.squareWidth + v.squareWidth / 2 + dx,
            origin.y + v.boardTop + ('8' - square[1]) * v.squareHeight + v.squareHeight / 2 + dy);
        handheld::test::runUntilIdle();
    }
};

TEST_F(Stylus, TapsOnTheSquaresPlayAMoveAndTheComputerAnswers) {
    tap("g1");
    EXPECT_EQ(chessApp.view.cursorColumn, 6);
    EXPECT_EQ(chessApp.view.cursorRow, 7);
    EXPECT_EQ(status(), SelectedText);
    EXPECT_TRUE(cellAt("g1") & CellSelected);
    tap("f3");
    EXPECT_EQ(cellAt("f3") & CellPieceMask, 1 << Knight);
    EXPECT_EQ(historyEntry(chessApp.view.historyEntryCount() - 1), u"wNg1-f3");
    waitForComputer();
    EXPECT_EQ(chessApp.plyCount, 2);
    EXPECT_EQ(status(), PromptText);
    // The same refusals as the keys give.
    tap("e4");
    EXPECT_EQ(status(), RefusedText);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Stylus, TheCornersOfASquareAreThatSquare) {
    const int half = chessApp.view.squareWidth / 2;
    const struct {
        const char* square;
        int dx, dy, column, row;
    } cases[] = {{"a8", -half, -half, 0, 0}, {"h1", half - 1, half - 1, 7, 7}, {"d5", half - 1, -half, 3, 3}};
    for (const auto& c : cases) {
        tap(c.square, c.dx, c.dy);
        EXPECT_EQ(chessApp.view.cursorColumn, c.column) << c.square;
        EXPECT_EQ(chessApp.view.cursorRow, c.row) << c.square;
        if (chessApp.view.hasSelection()) tap(c.square, c.dx, c.dy);  // deselect again
    }
}

TEST_F(Stylus, TapsBesideTheBoardChangeNothing) {
    const int s = chessApp.view.squareWidth;
    const struct {
        const char* near;
        int dx, dy;
    } cases[] = {{"a8", -s, 0}, {"a8", 0, -s}, {"h1", s, 0}, {"h1", 0, s}, {"e1", 0, 3 * s}};
    for (const auto& c : cases) {
        tap(c.near, c.dx, c.dy);
        EXPECT_EQ(chessApp.view.cursorColumn, 4) << c.near << " " << c.dx << " " << c.dy;
        EXPECT_EQ(chessApp.view.cursorRow, 6);
        EXPECT_EQ(status(), PromptText);
        EXPECT_FALSE(chessApp.view.hasSelection());
    }
}

TEST_F(Stylus, ATapWhileTheComputerThinksMovesTheCursorOnly) {
    depthLimit = 0;  // search until stopped
    tap("d2");
    tap("d4");
    ASSERT_EQ(chessApp.state, EngineThinking);
    tap("g1");
    EXPECT_EQ(chessApp.view.cursorColumn, 6);
    EXPECT_EQ(chessApp.view.cursorRow, 7);
    EXPECT_EQ(chessApp.state, EngineThinking);
    EXPECT_EQ(status(), ThinkingText);
    EXPECT_FALSE(chessApp.view.hasSelection());
    stopComputerAndWait();
    EXPECT_EQ(chessApp.plyCount, 2);
}

}  // namespace
