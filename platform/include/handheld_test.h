// Driving the layer from tests, on the headless back end.
//
// A test starts the headless back end (a 240 x 320 screen in memory, a fake clock at 0 that only
// the test moves), creates windows or runs an application's WinMain, queues input, runs the
// message loop until it is idle and reads the screen's pixels.
//
//   handheld::test::start();               // or start({.sixteenColours = true})
//   HWND w = CreateWindowExW(...);         // or call the application's own start-up
//   handheld::test::pressKey(VK_DOWN);     // queued as input: WM_KEYDOWN, then WM_KEYUP
//   handheld::test::runUntilIdle();        // dispatches until nothing is ready
//   handheld::test::runFor(3000);          // moves the clock 3 s, firing each timer when due
//   EXPECT_EQ(handheld::test::pixel(10, 40), RGB(0, 0, 0));
//   handheld::test::stop();
//
// Modal UI (dialogs, message boxes, pop-up menus) runs its own nested loop inside a dispatched
// message. Input queued before (type-ahead) is consumed by whichever loop runs, in order, so a
// test can queue the whole conversation: F1 to open the menu, the arrows, Enter on an item, the
// keys for the dialog it opens. For checks in the middle of a modal loop, atIdle() queues a step
// that runs when the loop has nothing left to do; a step may look at the screen and queue more
// input. A modal loop that is idle with no steps left and no worker thread alive is "starved": it
// is ended (a dialog with -1, a message box with 0, a menu with no choice), a line is printed on
// stderr and starvedModalLoops() counts it, so a test that forgets an answer fails instead of
// hanging. While a thread made with CreateThread is alive, an idle modal loop waits (real time, up
// to 10 s) for a posted message instead.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "handheld.h"

namespace handheld::test {

struct Options {
    bool sixteenColours = false;  // GetDeviceCaps(NUMCOLORS) 16 and a 4-bit screen
    // The screen is shown in a real SDL window, and the clock is the real one; start() fails when
    // no display can be opened. For measuring the window's cost, not for pixel tests.
    bool window = false;
};

// Starts a fresh headless layer: no windows, classes, timers or queued messages; clock 0.
// Registered resource tables stay. Fails (returns false) if the layer is already running.
bool start(const Options& options = {});
void stop();

// Input, queued in order (type-ahead). Screen coordinates for the mouse.
void keyDown(UINT virtualKey);
void keyUp(UINT virtualKey);
void pressKey(UINT virtualKey);  // down, then up
void pressKeys(std::initializer_list<UINT> virtualKeys);
void typeText(const std::u16string& text);  // digits, letters and space as key presses
void click(int x, int y);                   // left button down and up
void mouseDown(int x, int y);
void mouseUp(int x, int y);
// The desktop window gains or loses the focus: the active window gets WM_ACTIVATE.
void setDesktopFocus(bool focused);

// The fake clock, in milliseconds (GetTickCount).
DWORD now();
void advanceTime(DWORD milliseconds);

// Dispatches until no message is ready (posted, input, quit, paint or due timer) and no idle step
// is left. Returns the number of messages dispatched. A WM_QUIT found here is kept in quitCode()
// and not dispatched.
int runUntilIdle();
// Moves the clock forward in steps to each timer deadline within the span, running until idle at
// each, and finally to the end of the span.
int runFor(DWORD milliseconds);
// Queues a step to run when a loop is idle (see above).
void atIdle(std::function<void()> step);
int starvedModalLoops();
// Blocks (real time) until some thread posts a message or the time runs out.
bool waitForPost(DWORD milliseconds);
// Whether PostQuitMessage was called (and its code).
bool quitPosted();
int quitCode();

// Runs an application's WinMain on the headless layer: its GetMessageW loop runs until the quit
// message. When that loop would wait with nothing queued, no idle step left and no worker thread
// alive, GetMessageW returns FALSE with an exit code of -1, so WinMain returns.
using WinMainFunction = int (*)(HINSTANCE, HINSTANCE, LPWSTR, int);
int runWinMain(WinMainFunction winMain, const std::u16string& commandLine = u"", int showCommand = SW_SHOW);

// The composed screen (title bar, windows, menu bars), 240 x 320, as 0x00RRGGBB values (the layout
// of COLORREF is 0x00BBGGRR: compare with rgb(), not RGB()).
uint32_t pixel(int x, int y);
std::vector<uint32_t> frame();
constexpr uint32_t rgb(BYTE r, BYTE g, BYTE b) {
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
bool savePng(const std::string& path);

// The active (foreground) top-level window of this process, and a window's text.
HWND activeWindow();
std::u16string windowText(HWND window);

}  // namespace handheld::test
