// The program's own start-up and message loop on the headless layer: one running copy, the
// window with its title, class and menu bar, the saved game loaded before the first paint, and
// the ways the program ends.
#include "app/dialogs.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace {

class Program : public AppTest {
  protected:
    // The step is handed over before WinMain is entered, because WinMain returns only after its
    // message loop has ended. A step passed here therefore also has to bring about the message
    // that ends the loop.
    int run(std::function<void()> step) {
        handheld::test::atIdle(std::move(step));
        return handheld::test::runWinMain(WinMain);
    }
};

TEST_F(Program, StartsWithItsWindowAndEndsOnMessage1023) {
    ASSERT_TRUE(handheld::test::start());
    chessApp.messageBox = MessageBoxW;
    // Declared outside the step so that the check after run() also proves that the step ran and
    // found the window.
    HWND seen = nullptr;
    const int code = run([&] {
        seen = FindWindowW(u"TAVRINCHESS", u"Tavrin Chess 1.14");
        EXPECT_EQ(seen, chessApp.mainWindow);
        EXPECT_EQ(handheld::test::windowText(seen), u"Tavrin Chess 1.14");
        EXPECT_NE(chessApp.menuBar, nullptr);
        EXPECT_EQ(chessApp.view.bitmapsLoaded, 1);  // the first paint has run
        PostMessageW(seen, WM_CLOSE_PROGRAM, 0, 0);
    });
    EXPECT_EQ(code, 0);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(std::u16string(AboutText1).substr(0, 17), u"Tavrin Chess 1.14");
}

TEST_F(Program, EndsOnWmClose) {
    ASSERT_TRUE(handheld::test::start());
    const int code = run([] { PostMessageW(chessApp.mainWindow, WM_CLOSE, 0, 0); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(IsWindow(chessApp.mainWindow));  // closing only ends the loop
}

TEST_F(Program, ASecondStartRaisesTheRunningCopy) {
    startProgram();
    HWND first = window();
    // Same class but a different title. The new window becomes the active one, so the test can see
    // the activation move back to the first.
    HWND other = CreateWindowExW(0, u"TAVRINCHESS", u"another", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, chessApp.instance, nullptr);
    ASSERT_NE(other, nullptr);
    handheld::test::runUntilIdle();
    ASSERT_EQ(handheld::test::activeWindow(), other);
    chessApp.mainWindow = first;
    // No idle step is queued, so this call has to return by itself instead of waiting in a loop.
    // The title tells the two windows of the class apart.
    EXPECT_EQ(handheld::test::runWinMain(WinMain), 0);
    EXPECT_EQ(handheld::test::activeWindow(), first);
    EXPECT_EQ(FindWindowW(u"TAVRINCHESS", u"Tavrin Chess 1.14"), first);
    EXPECT_EQ(chessApp.mainWindow, first);
    DestroyWindow(other);
}

TEST_F(Program, TheAcceleratorsReachTheDefaultProcedure) {
    ASSERT_TRUE(handheld::test::start());
    chessApp.messageBox = MessageBoxW;
    const int code = run([] {
        handheld::test::keyDown(VK_CONTROL);
        handheld::test::pressKey('A');
        handheld::test::pressKey('Q');
        handheld::test::keyUp(VK_CONTROL);
        // The close is posted from a second idle step, so that the key presses queued above are
        // handled before the loop ends.
        handheld::test::atIdle([] {
            EXPECT_EQ(chessApp.state, UserToMove);
            PostMessageW(chessApp.mainWindow, WM_CLOSE, 0, 0);
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(handheld::test::starvedModalLoops(), 0);
}

}  // namespace
