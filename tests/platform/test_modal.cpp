// Modal UI driven by key and mouse input: the demo's settings dialog, message boxes and the menu
// bar with its pop-up menus.
#include "demo.h"
#include "fixture.h"

namespace platform_test {
namespace {

// Tests modal dialogs, message boxes and menus by supplying their answers in advance. Keys and
// clicks are queued first, or placed in atIdle callbacks that run in order once the running loop
// has nothing left to do; runUntilIdle then enters the modal loop and returns after it has ended.
// Checks on an open dialog must therefore sit inside a callback, while results are read from
// demo::state afterwards. TearDown compares the number of modal loops that ran out of input with
// the number the test expected.
class ModalTest : public LayerTest {
  protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_TRUE(demo::startUp(GetModuleHandleW(nullptr)));
        // Finishes the demo's start before a test queues its input.
        ht::runUntilIdle();
    }
    void TearDown() override {
        // A test that leaves a dialog or box unanswered by mistake fails here, even if its own
        // checks passed.
        EXPECT_EQ(ht::starvedModalLoops(), expectedStarved);
        LayerTest::TearDown();
    }
    // This only queues the keys. The dialog does not exist until the queue is pumped.
    void openSettings() { ht::pressKeys({VK_F2, VK_RETURN}); }  // "Menu", then its first item
    // Stays 0 unless a test leaves a modal loop without an answer on purpose.
    int expectedStarved = 0;
};

TEST_F(ModalTest, SettingsDialogRunToItsEndByKeys) {
    openSettings();
    // Registered before runUntilIdle, since that call does not return until the dialog is closed.
    ht::atIdle([] {
        HWND dialog = ht::activeWindow();
        EXPECT_EQ(ht::windowText(dialog), u"Demo settings");
        RECT r;
        GetWindowRect(dialog, &r);
        EXPECT_EQ(r.top, 26) << "full screen";
        EXPECT_EQ(r.bottom, 294);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), demo::EditWidth);
        ht::typeText(u"7");  // replaces the selected "4"
        // Down moves to the weight spinner, two Rights take its index from 0 to 2, Down moves on
        // to the italic box, Space ticks it and F1 accepts.
        ht::pressKeys({VK_DOWN, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_SPACE, VK_F1});
    });
    ht::runUntilIdle();
    EXPECT_EQ(demo::state.lastAnswer, IDOK);
    EXPECT_EQ(demo::state.width, 7);
    EXPECT_EQ(demo::state.weightIndex, 2);
    EXPECT_TRUE(demo::state.italic);
    EXPECT_EQ(ht::activeWindow(), demo::state.window);
}

TEST_F(ModalTest, SpinnerWrapsAndTabMovesFocusBackwardsWithShift) {
    openSettings();
    ht::pressKeys({VK_DOWN, VK_LEFT});  // from "Default" left wraps to the last entry
    // Shift has to stay down around the whole Tab press for the focus to go backwards, from the
    // spinner to the width edit.
    ht::keyDown(VK_SHIFT);
    ht::pressKey(VK_TAB);
    ht::keyUp(VK_SHIFT);
    // The focus is checked while the dialog is still open; F1 then closes it.
    ht::atIdle([] {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), demo::EditWidth);
        ht::pressKey(VK_F1);
    });
    ht::runUntilIdle();
    // Index 0 stepped left gives 4, the last of five entries.
    EXPECT_EQ(demo::state.weightIndex, 4);
}

TEST_F(ModalTest, BackKeyDeletesInTheEditInsteadOfClosingTheDialog) {
    openSettings();
    ht::typeText(u"12");
    // Typing replaced the selected text with "12"; this key removes the 2, so the accepted width
    // is 1.
    ht::pressKey(VK_ESCAPE);
    ht::atIdle([] {
        EXPECT_EQ(ht::activeWindow() == demo::state.window, false) << "the dialog is still open";
        ht::pressKey(VK_F1);
    });
    ht::runUntilIdle();
    EXPECT_EQ(demo::state.lastAnswer, IDOK);
    EXPECT_EQ(demo::state.width, 1);
}

TEST_F(ModalTest, CancelChangesNothing) {
    openSettings();
    ht::typeText(u"9");
    // Both fields are changed before F2 cancels, so the old values 4 and 0 show that neither edit
    // was stored.
    ht::pressKeys({VK_DOWN, VK_RIGHT, VK_F2});
    ht::runUntilIdle();
    EXPECT_EQ(demo::state.lastAnswer, IDCANCEL);
    EXPECT_EQ(demo::state.width, 4);
    EXPECT_EQ(demo::state.weightIndex, 0);
}

TEST_F(ModalTest, DialogDeactivatesTheMainWindowAndClosingReactivatesIt) {
    // Starting the demo may already have changed these counters, so the test compares differences.
    int activations = demo::state.activations, deactivations = demo::state.deactivations;
    openSettings();
    ht::atIdle([] { ht::advanceTime(5000); });  // no ticks reach the inactive main window
    // A second callback, so that the loop runs idle once more after the time jump. A tick that was
    // wrongly due would be delivered before F1 closes the dialog.
    ht::atIdle([] { ht::pressKey(VK_F1); });
    int ticks = demo::state.ticks;
    ht::runUntilIdle();
    EXPECT_EQ(demo::state.ticks, ticks);
    EXPECT_EQ(demo::state.deactivations, deactivations + 1);
    EXPECT_EQ(demo::state.activations, activations + 1);
    ht::runFor(2000);
    // Two ticks in 2000 milliseconds: the timer runs again, and the 5000 spent in the dialog are
    // not made up.
    EXPECT_EQ(demo::state.ticks, ticks + 2);
}

// One way to answer the Yes/No box: the keys pressed after it is asked for, and the button id that
// must result.
struct BoxAnswer {
    const char* name;
    std::vector<UINT> keys;
    int answer;
};

TEST_F(ModalTest, MessageBoxAnsweredByKeys) {
    const BoxAnswer cases[] = {
        {"Enter on the default button", {VK_RETURN}, IDYES},
        {"N", {'N'}, IDNO},
        {"Y", {'Y'}, IDYES},
        {"right arrow then Enter", {VK_RIGHT, VK_RETURN}, IDNO},
        {"Tab then Space", {VK_TAB, VK_SPACE}, IDNO},
        {"second soft key", {VK_F2}, IDNO},
        {"Escape does nothing in a Yes/No box", {VK_ESCAPE, VK_RETURN}, IDYES},
    };
    for (const BoxAnswer& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a case that gives no answer cannot pass on the result of the one before.
        demo::state.lastAnswer = 0;
        ht::pressKey(VK_F1);  // "New" asks first
        // These keys are queued before the box exists; its modal loop reads them after F1 has
        // opened it.
        for (UINT k : c.keys) ht::pressKey(k);
        ht::runUntilIdle();
        EXPECT_EQ(demo::state.lastCommand, demo::CmdNew);
        EXPECT_EQ(demo::state.lastAnswer, c.answer);
    }
}

// A key that answers a box or closes a dialog ends there: its repeats and its release do not
// reach the window below (the demo counts its key releases, and a soft key repeated on it would
// run one of its commands). The next press reaches the window again.
TEST_F(ModalTest, TheKeyThatClosesABoxOrADialogKeepsItsRepeatsAndRelease) {
    // The opening keys bring up the box or dialog, and key is the one that closes it and is then
    // held.
    struct Case {
        const char* name;
        std::vector<UINT> opening;
        UINT key;
        UINT command;
        int answer;
    };
    const Case cases[] = {
        {"Enter on the box's default button", {VK_F1}, VK_RETURN, demo::CmdNew, IDYES},
        {"N in the box", {VK_F1}, 'N', demo::CmdNew, IDNO},
        {"the second soft key in the box", {VK_F1}, VK_F2, demo::CmdNew, IDNO},
        {"Space on the box's focused button", {VK_F1}, VK_SPACE, demo::CmdNew, IDYES},
        {"Enter in an OK box", {VK_F2, VK_DOWN, VK_RIGHT, VK_RETURN}, VK_RETURN, demo::CmdAbout, IDOK},
        {"Done (the first soft key) in the dialog", {VK_F2, VK_RETURN}, VK_F1, demo::CmdSettings, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        demo::state.lastAnswer = 0;
        // A start value other than 0 tells three outcomes apart: 5 means no release was counted, 0
        // means "Yes" reset the count, and anything else means a release leaked through.
        demo::state.keyUps = 5;
        for (UINT k : c.opening) ht::pressKey(k);
        ht::atIdle([&c] {
            // The first press closes the box; the other two are repeats that arrive when the main
            // window is active again.
            for (int i = 0; i < 3; ++i) ht::keyDown(c.key);  // pressed, then repeated while held
            ht::keyUp(c.key);
        });
        ht::runUntilIdle();
        EXPECT_EQ(demo::state.lastCommand, c.command);
        EXPECT_EQ(demo::state.lastAnswer, c.answer);
        const int keyUps = c.answer == IDYES ? 0 : 5;  // "Yes" starts the demo's counts again
        EXPECT_EQ(demo::state.keyUps, keyUps);
        EXPECT_EQ(ht::activeWindow(), demo::state.window);
        ht::pressKey(VK_RIGHT);
        ht::runUntilIdle();
        // Swallowing ends with the held key's release, so the next full press counts: 5 becomes 6,
        // or 0 becomes 1.
        EXPECT_EQ(demo::state.keyUps, keyUps + 1);
    }
}

TEST_F(ModalTest, MessageBoxAnsweredByMouse) {
    // Row 307 is the middle of the strip from 294 to 320 below the main window.
    ht::click(10, 307);  // the "New" button of the menu bar
    ht::atIdle([] {
        HWND box = ht::activeWindow();
        RECT no;
        ASSERT_TRUE(GetWindowRect(GetDlgItem(box, IDNO), &no));
        // GetWindowRect gives screen coordinates, which click takes, so the button's centre needs
        // no conversion.
        ht::click((no.left + no.right) / 2, (no.top + no.bottom) / 2);
    });
    ht::runUntilIdle();
    EXPECT_EQ(demo::state.lastAnswer, IDNO);
}

TEST_F(ModalTest, PopupMenuReachesASubMenuItemByArrowsAndClosesOnATapOutside) {
    ht::pressKeys({VK_F2, VK_DOWN, VK_RIGHT, VK_RETURN});  // Menu, More (the separator is skipped), About
    ht::atIdle([] {
        EXPECT_EQ(ht::windowText(ht::activeWindow()), u"About");
        ht::pressKey(VK_RETURN);
    });
    ht::runUntilIdle();
    EXPECT_EQ(demo::state.lastCommand, demo::CmdAbout);
    EXPECT_EQ(demo::state.lastAnswer, IDOK);
    // Cleared so that the checks below show that neither the tap outside nor Escape ran a command.
    demo::state.lastCommand = 0;
    ht::click(60, 307);  // opens the pop-up
    ht::click(200, 60);  // closes it without a command
    ht::runUntilIdle();
    EXPECT_EQ(demo::state.lastCommand, 0u);
    ht::pressKeys({VK_F2, VK_ESCAPE});
    ht::runUntilIdle();
    EXPECT_EQ(demo::state.lastCommand, 0u);
}

TEST_F(ModalTest, AModalLoopThatGetsNoAnswerEndsInsteadOfHanging) {
    expectedStarved = 1;
    ht::pressKey(VK_F1);
    ht::runUntilIdle();
    // With no key left to answer it, the box ends with neither IDYES nor IDNO recorded.
    EXPECT_EQ(demo::state.lastAnswer, 0);
}

TEST_F(ModalTest, MessageBoxKeepsDispatchingTheOwnersPostsAndTimersAndDisablesIt) {
    HWND w = makeWindow();
    ht::runUntilIdle();
    SetTimer(w, 5, 100, nullptr);
    seen().clear();
    // Both callbacks are set up before MessageBoxW, which blocks until the box is answered. The
    // first supplies a post, a due timer and a click; the second sees what the box's own loop
    // delivered of them.
    ht::atIdle([w] {
        PostMessageW(w, WM_APP + 9, 0, 0);
        ht::advanceTime(100);
        ht::click(10, 40);  // on the disabled owner: ignored
    });
    ht::atIdle([] {
        EXPECT_EQ(only(WM_APP + 9).size(), 1u);
        EXPECT_EQ(only(WM_TIMER).size(), 1u);
        EXPECT_TRUE(only(WM_LBUTTONDOWN).empty());
        EXPECT_FALSE(IsWindowEnabled(only(WM_APP + 9)[0].window));
        ht::pressKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBoxW(w, u"Application must close due to the lack of memory.", u"Memmory error",
                          MB_OK | MB_ICONERROR),
              IDOK);
    // The owner is disabled only while the box is up; afterwards it is enabled and active again.
    EXPECT_TRUE(IsWindowEnabled(w));
    EXPECT_EQ(ht::activeWindow(), w);
}

}  // namespace
}  // namespace platform_test
