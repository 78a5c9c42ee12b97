// The main window around message boxes and dialogs, with the layer's own boxes: the history
// column shows the latest entries behind a box, after a box or dialog is answered and when the
// end-of-game box comes up; and the key that answers a box or closes a dialog ends there, so
// its repeats and release never act on the board.
#include <functional>
#include <string>
#include <vector>

#include "engine/notation/fen.h"
#include "engine/search/think.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace {

using handheld::test::rgb;

constexpr RECT HistoryColumn{138, 12, 176, 140};  // in the main window's client area

// One pixel of the history column: its place on the screen and its colour.
struct ColumnPixel {
    int x, y;
    uint32_t colour;
};

class AroundBoxes : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        startProgram();
        setDepth(1);
    }
    void useTheLayersBoxes() { chessApp.messageBox = MessageBoxW; }

    // The column's pixels on the screen, leaving out those under the active window when it
    // is not the main window (a box in front).
    std::vector<ColumnPixel> columnOnScreen() const {
        const POINT origin = clientOrigin();
        RECT cover{0, 0, 0, 0};
        if (HWND front = handheld::test::activeWindow(); front && front != window())
            GetWindowRect(front, &cover);
        std::vector<ColumnPixel> out;
        for (LONG y = HistoryColumn.top; y < HistoryColumn.bottom; ++y)
            for (LONG x = HistoryColumn.left; x < HistoryColumn.right; ++x) {
                const int sx = origin.x + x, sy = origin.y + y;
                if (sx >= cover.left && sx < cover.right && sy >= cover.top && sy < cover.bottom) continue;
                out.push_back({sx, sy, handheld::test::pixel(sx, sy)});
            }
        return out;
    }
    // Compares pixels seen earlier (all of the column, or those beside a box) with the column
    // drawn afresh from the history, or blank; a drawn column must show entries (some ink).
    void expectLatestEntries(const std::vector<ColumnPixel>& seen, const char* when, bool blank = false) {
        if (!blank) {
            chessApp.view.historyChanged = 1;
            InvalidateRect(window(), nullptr, FALSE);
            handheld::test::runUntilIdle();
        }
        int differing = 0, ink = 0;
        for (const ColumnPixel& p : seen) {
            const uint32_t expected = blank ? rgb(255, 255, 255) : handheld::test::pixel(p.x, p.y);
            differing += p.colour != expected;
            ink += expected != rgb(255, 255, 255);
        }
        EXPECT_GT(seen.size(), 38u * 24) << when << ": at least two rows of the column are seen";
        EXPECT_EQ(differing, 0) << when << ": the column does not show the latest entries";
        if (!blank) {
            EXPECT_GT(ink, 0) << when;
        }
    }
    // Runs a step once the box or dialog that `open` brings up is idle.
    void whileOpen(const std::function<void()>& step, const std::function<void()>& open) {
        bool ran = false;
        handheld::test::atIdle([&] {
            ran = true;
            step();
        });
        open();
        EXPECT_TRUE(ran);
        EXPECT_EQ(handheld::test::activeWindow(), window()) << "the box or dialog is still open";
        EXPECT_EQ(handheld::test::starvedModalLoops(), 0);
    }
    // Runs a step in the box that the computer's answer brings up: until a box is in front,
    // the step waits for the worker thread's message and tries again.
    void inTheBoxToCome(std::function<void()> step, int triesLeft = 300) {
        handheld::test::atIdle([this, step, triesLeft] {
            if (handheld::test::activeWindow() != window()) return step();
            if (triesLeft == 0) return ADD_FAILURE() << "no box came up";
            handheld::test::waitForPost(100);
            inTheBoxToCome(step, triesLeft - 1);
        });
    }
    // Plays a move with the keys; the last key press brings the box that `step` answers.
    void playMoveIntoABox(const char* move, std::function<void()> step) {
        const char from[3] = {move[0], move[1], 0}, to[3] = {move[2], move[3], 0};
        moveCursorTo(from);
        pressAction();
        moveCursorTo(to);
        inTheBoxToCome(std::move(step));
        pressAction();
        waitForComputer();
    }
    void playAndWait(const char* move) {
        playMove(move);
        waitForComputer();
    }
};

// ---- The history column ------------------------------------------------------------------

TEST_F(AroundBoxes, TheColumnStaysThroughEveryDialogAndTheNewGameQuestion) {
    useTheLayersBoxes();
    playAndWait("e2e4");
    playAndWait("d2d4");
    ASSERT_EQ(chessApp.view.historyEntryCount(), 4);
    struct Case {
        const char* what;
        WORD commandId;
        UINT answer;  // the key that ends the dialog or box
        bool blankAfter;
    };
    const Case cases[] = {
        {"Game settings, Done", IDM_GAME, VK_F1, false}, {"Game settings, Cancel", IDM_GAME, VK_F2, false},
        {"View settings, Done", IDM_VIEW, VK_F1, false}, {"View settings, Cancel", IDM_VIEW, VK_F2, false},
        {"About, Done", IDM_ABOUT, VK_F1, false},        {"New game question, No", IDM_NEW, 'N', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ColumnPixel> behind;
        whileOpen(
            [&] {
                behind = columnOnScreen();
                handheld::test::pressKey(c.answer);
            },
            [&] { command(c.commandId); });
        const std::vector<ColumnPixel> after = columnOnScreen();
        if (c.commandId == IDM_NEW) expectLatestEntries(behind, "behind the box");
        expectLatestEntries(after, "after it");
    }
    // Switched off in View settings: the column goes blank; a new game empties it.
    whileOpen(
        [&] {
            CheckDlgButton(handheld::test::activeWindow(), IDC_SHOW_HISTORY, BST_UNCHECKED);
            handheld::test::pressKey(VK_F1);
        },
        [&] { command(IDM_VIEW); });
    expectLatestEntries(columnOnScreen(), "history switched off", true);
    whileOpen(
        [&] {
            CheckDlgButton(handheld::test::activeWindow(), IDC_SHOW_HISTORY, BST_CHECKED);
            handheld::test::pressKey(VK_F1);
        },
        [&] { command(IDM_VIEW); });
    expectLatestEntries(columnOnScreen(), "history switched on again");
    whileOpen([&] { handheld::test::pressKey('Y'); }, [&] { command(IDM_NEW); });
    EXPECT_EQ(chessApp.view.historyEntryCount(), 0);
    expectLatestEntries(columnOnScreen(), "a new game", true);
}

TEST_F(AroundBoxes, TheColumnShowsThePromotionAfterTheNewPieceDialog) {
    setPosition("7k/4P3/8/8/8/8/8/K7 w - - 0 1");
    playAndWait("a1b1");
    moveCursorTo("e7");
    pressAction();
    moveCursorTo("e8");
    whileOpen([] { handheld::test::pressKey(VK_F1); }, [&] { pressAction(); });
    waitForComputer();
    ASSERT_EQ(chessApp.view.historyEntryCount(), 4);
    EXPECT_EQ(historyEntry(1), u"wPe7-e8");
    expectLatestEntries(columnOnScreen(), "after the promotion");
}

// The end-of-game box comes up right after the move that ends the game: the user's mating or
// stalemating move (the computer has none to make) or the computer's mating move.
TEST_F(AroundBoxes, TheEndOfGameBoxComesUpBesideTheMoveThatEndedTheGame) {
    useTheLayersBoxes();
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        const char16_t* caption;
        const char16_t* newest;  // the newest entry, or nullptr for the computer's
    };
    const Case cases[] = {
        {"the user mates", "6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", u"You win", u"wRa1-a8"},
        {"the user stalemates", "7k/8/6Q1/8/8/8/8/K7 w - - 0 1", "a1a2", u"Draw", u"wKa1-a2"},
        {"the computer mates", "rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq - 0 2", "g2g4",
         u"I won", u"bQd8-h4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chessApp.newGame(false);
        handheld::test::runUntilIdle();
        setPosition(c.fen);
        std::u16string caption;
        std::vector<ColumnPixel> behind;
        playMoveIntoABox(c.move, [&] {
            caption = handheld::test::windowText(handheld::test::activeWindow());
            behind = columnOnScreen();
            handheld::test::pressKey('N');
        });
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(historyEntry(0), c.newest);
        const std::vector<ColumnPixel> after = columnOnScreen();
        expectLatestEntries(behind, "behind the end-of-game box");
        expectLatestEntries(after, "after No");
        EXPECT_EQ(handheld::test::starvedModalLoops(), 0);
    }
}

// ---- The key that closes a box or dialog ---------------------------------------------------

void holdKey(UINT key) {
    for (int i = 0; i < 3; ++i) handheld::test::keyDown(key);  // pressed, then repeated while held
    handheld::test::keyUp(key);
}

TEST_F(AroundBoxes, EnterOnNoInTheEndOfGameBoxSelectsNothing) {
    useTheLayersBoxes();
    setPosition("6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1");
    playMoveIntoABox("a1a8", [] {            // the cursor stays on a8, on the mating rook
        handheld::test::pressKey(VK_RIGHT);  // the focus to "No"
        holdKey(VK_RETURN);
    });
    EXPECT_EQ(chessApp.verdict, 1);
    EXPECT_EQ(chessApp.view.historyEntryCount(), 1) << "No keeps the finished game";
    EXPECT_FALSE(chessApp.view.hasSelection());
    EXPECT_EQ(status(), PromptText);
    EXPECT_EQ(handheld::test::starvedModalLoops(), 0);
}

TEST_F(AroundBoxes, EnterOnYesInTheNewGameQuestionLeavesTheFreshBoardAlone) {
    useTheLayersBoxes();
    playAndWait("e2e4");  // the cursor stays on e4, empty in a new game
    whileOpen([] { holdKey(VK_RETURN); }, [&] { command(IDM_NEW); });
    EXPECT_EQ(chessApp.plyCount, 0);
    EXPECT_EQ(status(), PromptText);
    EXPECT_FALSE(chessApp.view.hasSelection());
}

// "Done" is the first soft key; held on, its repeats would reach the main window's first
// button, "New", after the dialog has gone.
TEST_F(AroundBoxes, TheDoneKeyOfADialogEndsInTheDialog) {
    for (WORD id : {WORD(IDM_GAME), WORD(IDM_VIEW), WORD(IDM_ABOUT)}) {
        SCOPED_TRACE(id);
        whileOpen([] { holdKey(VK_F1); }, [&] { command(id); });
    }
    setPosition("7k/4P3/8/8/8/8/8/K7 w - - 0 1");
    moveCursorTo("e7");
    pressAction();
    moveCursorTo("e8");
    whileOpen([] { holdKey(VK_F1); }, [&] { pressAction(); });
    waitForComputer();
    EXPECT_EQ(historyEntry(1), u"wPe7-e8");
    EXPECT_TRUE(boxes.empty()) << "a repeat of the Done key asked for a new game";
    EXPECT_EQ(status(), PromptText);
}

}  // namespace
