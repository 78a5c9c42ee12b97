// The message queue: creation order, priorities, paint coalescing, timers, activation, keys.
#include <handheld_resources.h>

#include "fixture.h"

namespace platform_test {
namespace {

// Drives a recorder window through the message queue and checks which messages arrive, in what
// order and with what parameters. The ht functions inject input and move the test's clock,
// runUntilIdle and runFor pump the queue, and seen(), only() and paints() give back what the
// window received. Where creation messages would disturb a count, a test drains the queue and
// clears the record before the step it measures. Some tests call GetMessageW or PeekMessageW
// themselves, because the order of retrieval or the return value is the thing checked.
class LoopTest : public LayerTest {};

TEST_F(LoopTest, CreateDeliversCreateInsideTheCallThenShowsAndActivates) {
    HWND w = makeWindow();
    ASSERT_NE(w, nullptr);
    // The record is read without pumping the queue, so these three messages must have been
    // delivered before makeWindow returned. The size check guards the indexing below.
    ASSERT_GE(seen().size(), 3u);
    EXPECT_EQ(seen()[0].message, UINT(WM_CREATE));
    EXPECT_EQ(seen()[1].message, UINT(WM_SHOWWINDOW));
    EXPECT_EQ(seen()[2].message, UINT(WM_ACTIVATE));
    EXPECT_EQ(LOWORD(seen()[2].wParam), WA_ACTIVE);
    RECT r;
    GetWindowRect(w, &r);
    // The screen is 320 rows high, so a window from 26 to 294 leaves 26 rows free at each end.
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.bottom, 294);
    EXPECT_EQ(r.right - r.left, 240);
}

TEST_F(LoopTest, PostedThenInputThenQuitThenPaintThenTimer) {
    HWND w = makeWindow();
    // Uses up what creation left queued, so that the seven messages below are just the ones this
    // test causes.
    ht::runUntilIdle();
    SetTimer(w, 7, 10, nullptr);
    // The timer is already due and the paint pending before any key or post is added. Arrival
    // order is thus nearly the reverse of the expected order, and only the queue's priorities can
    // produce it.
    ht::advanceTime(10);
    InvalidateRect(w, nullptr, FALSE);
    ht::pressKey(VK_DOWN);
    PostMessageW(w, WM_APP + 1, 0, 0);
    PostMessageW(w, WM_APP + 2, 0, 0);
    PostQuitMessage(5);
    std::vector<UINT> order;
    MSG m;
    for (int i = 0; i < 7; ++i) {
        BOOL got = GetMessageW(&m, nullptr, 0, 0);
        order.push_back(m.message);
        // GetMessageW returns 0 for WM_QUIT. Reading on afterwards shows that the quit does not
        // discard the waiting paint and timer.
        if (!got) continue;
        // Dispatching matters for WM_PAINT: until the window has painted, its update region stays
        // and the paint would be retrieved again ahead of the timer.
        DispatchMessageW(&m);
    }
    std::vector<UINT> expected{WM_APP + 1, WM_APP + 2, WM_KEYDOWN, WM_KEYUP, WM_QUIT, WM_PAINT, WM_TIMER};
    EXPECT_EQ(order, expected);
}

TEST_F(LoopTest, QuitMessageCarriesTheExitCode) {
    makeWindow();
    PostQuitMessage(3);
    MSG m;
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(LoopTest, InvalidationsCoalesceIntoOnePaintOfTheirUnion) {
    HWND w = makeWindow();
    ht::runUntilIdle();
    paints().clear();
    // The union takes the smallest left and top and the largest right and bottom: left 0 from c,
    // top 5 from b, right 60 from b, bottom 40 from c. Invalidating a twice adds nothing.
    RECT a{10, 10, 20, 20}, b{50, 5, 60, 15}, c{0, 30, 5, 40};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    InvalidateRect(w, &c, FALSE);
    InvalidateRect(w, &a, FALSE);
    ht::runUntilIdle();
    ASSERT_EQ(paints().size(), 1u);
    EXPECT_EQ(paints()[0].left, 0);
    EXPECT_EQ(paints()[0].top, 5);
    EXPECT_EQ(paints()[0].right, 60);
    EXPECT_EQ(paints()[0].bottom, 40);
    ht::runUntilIdle();
    EXPECT_EQ(paints().size(), 1u) << "a painted window asks for no second paint";
}

TEST_F(LoopTest, ParentPaintsBeforeItsChildren) {
    HWND w = makeWindow();
    HWND child = CreateWindowExW(0, u"Recorder", u"child", WS_CHILD | WS_VISIBLE, 5, 5, 30, 30, w, nullptr,
                                 nullptr, nullptr);
    ht::runUntilIdle();
    // Drops the paints that creation caused, so the two expected below come from the one
    // invalidation of the parent.
    seen().clear();
    InvalidateRect(w, nullptr, FALSE);
    ht::runUntilIdle();
    auto list = only(WM_PAINT);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].window, w);
    EXPECT_EQ(list[1].window, child);
}

TEST_F(LoopTest, TimerFiresWhenDueOnceEvenWhenLate) {
    HWND w = makeWindow();
    ht::runUntilIdle();
    SetTimer(w, 25002, 1000, nullptr);
    // The period is 1000, so 999 must give nothing and one more millisecond must give the first
    // tick.
    ht::advanceTime(999);
    ht::runUntilIdle();
    EXPECT_TRUE(only(WM_TIMER).empty());
    ht::advanceTime(1);
    ht::runUntilIdle();
    ASSERT_EQ(only(WM_TIMER).size(), 1u);
    EXPECT_EQ(only(WM_TIMER)[0].wParam, 25002u);
    // Five periods pass in one jump without the queue being pumped, so a single message stands for
    // all of them.
    ht::advanceTime(5000);
    ht::runUntilIdle();
    EXPECT_EQ(only(WM_TIMER).size(), 2u) << "a timer that fell behind fires once";
    EXPECT_TRUE(KillTimer(w, 25002));
    ht::advanceTime(5000);
    ht::runUntilIdle();
    EXPECT_EQ(only(WM_TIMER).size(), 2u);
    // The first KillTimer removed the timer, so a second call finds none and fails.
    EXPECT_FALSE(KillTimer(w, 25002));
}

TEST_F(LoopTest, RunForDeliversEachTickAndSetTimerAgainRestartsThePeriod) {
    HWND w = makeWindow();
    SetTimer(w, 1, 1000, nullptr);
    // runFor pumps while time passes, so the ticks at 1000, 2000 and 3000 arrive separately
    // instead of merging into one.
    ht::runFor(3500);
    EXPECT_EQ(only(WM_TIMER).size(), 3u);
    SetTimer(w, 1, 1000, nullptr);  // at 3500: the next tick comes at 4500, not 4000
    // This reaches 4400. Had the old period gone on, a tick would have come at 4000; the next 100
    // reach 4500.
    ht::runFor(900);
    EXPECT_EQ(only(WM_TIMER).size(), 3u);
    ht::runFor(100);
    EXPECT_EQ(only(WM_TIMER).size(), 4u);
}

TEST_F(LoopTest, DestroyedWindowLosesItsTimersAndPosts) {
    HWND w = makeWindow();
    SetTimer(w, 1, 10, nullptr);
    PostMessageW(w, WM_APP, 0, 0);
    DestroyWindow(w);
    EXPECT_FALSE(IsWindow(w));
    // Removes the messages of the destruction itself. Anything recorded after this could only be
    // the pending post or one of the timer's ticks.
    seen().clear();
    ht::runFor(100);
    EXPECT_TRUE(seen().empty());
    EXPECT_FALSE(PostMessageW(w, WM_APP, 0, 0));
}

TEST_F(LoopTest, DestroyGoesToParentBeforeChildAndToOwnedWindowsFirst) {
    HWND w = makeWindow();
    HWND child = CreateWindowExW(0, u"Recorder", nullptr, WS_CHILD, 0, 0, 5, 5, w, nullptr, nullptr, nullptr);
    // With WS_POPUP the window argument names an owner, while with WS_CHILD above it names a
    // parent. The two relations are destroyed at different points.
    HWND owned =
        CreateWindowExW(0, u"Recorder", u"owned", WS_POPUP, 0, 30, 50, 50, w, nullptr, nullptr, nullptr);
    seen().clear();
    DestroyWindow(w);
    auto list = only(WM_DESTROY);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].window, owned);
    EXPECT_EQ(list[1].window, w);
    EXPECT_EQ(list[2].window, child);
}

TEST_F(LoopTest, DesktopFocusChangesSendActivate) {
    makeWindow();
    ht::runUntilIdle();
    seen().clear();
    // Both changes happen before the queue is pumped, yet each must give its own message; they do
    // not cancel out.
    ht::setDesktopFocus(false);
    ht::setDesktopFocus(true);
    ht::runUntilIdle();
    auto list = only(WM_ACTIVATE);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(LOWORD(list[0].wParam), WA_INACTIVE);
    EXPECT_EQ(LOWORD(list[1].wParam), WA_ACTIVE);
}

TEST_F(LoopTest, KeysGoToTheFocusWithTheirVirtualKeyAndTranslateToCharacters) {
    HWND w = makeWindow();
    ht::runUntilIdle();
    seen().clear();
    ht::pressKeys({VK_RETURN, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, '7'});
    ht::runUntilIdle();
    std::vector<WPARAM> ups;
    for (auto& s : only(WM_KEYUP)) ups.push_back(s.wParam);
    // Return is 13, the arrows left, up, right and down are 37 to 40, and a digit's virtual key
    // equals its character code. Of these keys only Return and the digit also produce WM_CHAR.
    EXPECT_EQ(ups, (std::vector<WPARAM>{13, 37, 38, 39, 40, '7'}));
    auto chars = only(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, WPARAM('\r'));
    EXPECT_EQ(chars[1].wParam, WPARAM('7'));
    EXPECT_EQ(chars[1].window, w);
}

TEST_F(LoopTest, AcceleratorTurnsControlKeyIntoCommand) {
    HWND w = makeWindow();
    ACCEL table[] = {{FVIRTKEY | FCONTROL, 'Q', 1}, {FVIRTKEY | FCONTROL, 'A', 40003}};
    handheld::AcceleratorResource accel[] = {{77, table}};
    static handheld::ResourceTable resources;
    resources.accelerators = accel;
    handheld::registerResources(resources);
    HACCEL keys = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(77));
    ASSERT_NE(keys, nullptr);
    ht::runUntilIdle();
    seen().clear();
    // All the keys are queued before the loop reads the first one, and Control is up again by
    // then. The accelerator must therefore go by the key state as of the message being read, not
    // the latest state.
    ht::keyDown(VK_CONTROL);
    ht::pressKey('A');
    ht::keyUp(VK_CONTROL);
    ht::pressKey('A');
    MSG m;
    int translated = 0;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        // A translated key must not be dispatched as well, or the window would get both the
        // command and the key. The second A comes without Control and takes the ordinary path.
        if (TranslateAcceleratorW(w, keys, &m)) {
            ++translated;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    EXPECT_EQ(translated, 1);
    auto commands = only(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 40003);
    // A high word of 1 marks a command that came from an accelerator; a menu gives 0.
    EXPECT_EQ(HIWORD(commands[0].wParam), 1);
    // The static table outlives this test, but accel and table are locals, so the reference to
    // them is dropped before they go.
    resources.accelerators = {};
}

TEST_F(LoopTest, InvalidateWithoutEraseSkipsBackgroundAndEraseAsksForIt) {
    HWND w = makeWindow();
    ht::runUntilIdle();
    seen().clear();
    InvalidateRect(w, nullptr, FALSE);
    ht::runUntilIdle();
    EXPECT_TRUE(only(WM_ERASEBKGND).empty());
    InvalidateRect(w, nullptr, TRUE);
    ht::runUntilIdle();
    EXPECT_EQ(only(WM_ERASEBKGND).size(), 1u);
}

TEST_F(LoopTest, SystemMetricsAndDeviceColours) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
    EXPECT_GT(GetDeviceCaps(nullptr, NUMCOLORS), 16);
}

// The colour depth is fixed by options(), so the sixteen-colour device needs a fixture of its own.
class SixteenColourTest : public LayerTest {
    ht::Options options() override { return {.sixteenColours = true}; }
};

TEST_F(SixteenColourTest, DeviceReportsSixteenColoursAndTheScreenUsesThePalette) {
    EXPECT_EQ(GetDeviceCaps(nullptr, NUMCOLORS), 16);
    HWND w = makeWindow();
    ht::runUntilIdle();
    HDC dc = GetDC(w);
    HBRUSH brush = CreateSolidBrush(RGB(250, 10, 10));
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, brush);
    ReleaseDC(w, dc);
    DeleteObject(brush);
    ht::runUntilIdle();
    // The window starts at screen row 26, so screen row 30 is row 4 of the window, inside the 10
    // by 10 square.
    EXPECT_EQ(ht::pixel(5, 30), ht::rgb(255, 0, 0)) << "nearest palette colour";
}

}  // namespace
}  // namespace platform_test
