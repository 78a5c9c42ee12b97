// The test driver of handheld_test.h, over the headless back end with a fake clock.
#include "handheld_test.h"

#include <algorithm>

#include "layer.h"

namespace handheld::test {

using namespace hh;

namespace {
// These keep the quit code after runUntilIdle has taken WM_QUIT off the queue; start clears them
// so that one run doesn't see the last one's quit.
bool quitSeen = false;
int quitValue = 0;

// The event is only appended, so tests must pump messages, for instance with runUntilIdle, before
// looking for its effect.
void queueInput(InputKind kind, UINT key, int x = 0, int y = 0) {
    layer().input.push_back(InputEvent{kind, key, x, y});
}
}  // namespace

bool start(const Options& options) {
    quitSeen = false;
    quitValue = 0;
    resetKeyState();
    std::unique_ptr<Backend> backend = makeHeadlessBackend(true);
    if (options.window) {
        std::string error;
        bool tooSmall = false;
        backend = makeSdlBackend(DisplayOptions{}, error, tooSmall);
        if (!backend->hasDisplay()) return false;
    }
    return startLayer(std::move(backend), true, options.sixteenColours, false);
}

void stop() {
    stopLayer();
}

void keyDown(UINT virtualKey) {
    queueInput(InputKind::KeyDown, virtualKey);
}
void keyUp(UINT virtualKey) {
    queueInput(InputKind::KeyUp, virtualKey);
}
void pressKey(UINT virtualKey) {
    keyDown(virtualKey);
    keyUp(virtualKey);
}
void pressKeys(std::initializer_list<UINT> virtualKeys) {
    for (UINT k : virtualKeys) pressKey(k);
}

// Letter keys have the codes of the capitals, hence the 32 taken off: 'q' (113) becomes key 81.
// Capitals are wrapped in Shift, and characters outside the handled sets are skipped silently.
void typeText(const std::u16string& text) {
    for (char16_t c : text) {
        if (c >= u'a' && c <= u'z') {
            pressKey(UINT(c - 32));
        } else if (c >= u'A' && c <= u'Z') {
            keyDown(VK_SHIFT);
            pressKey(UINT(c));
            keyUp(VK_SHIFT);
        } else if ((c >= u'0' && c <= u'9') || c == u' ') {
            pressKey(UINT(c));
        } else if (c == u'-') {
            pressKey(VK_OEM_MINUS);
        } else if (c == u'.') {
            pressKey(VK_OEM_PERIOD);
        }
    }
}

void mouseDown(int x, int y) {
    queueInput(InputKind::MouseDown, 0, x, y);
}
void mouseUp(int x, int y) {
    queueInput(InputKind::MouseUp, 0, x, y);
}
void click(int x, int y) {
    mouseDown(x, y);
    mouseUp(x, y);
}

void setDesktopFocus(bool focused) {
    queueInput(focused ? InputKind::FocusGained : InputKind::FocusLost, 0);
}

DWORD now() {
    return GetTickCount();
}
// Moves the clock without handling messages; runFor is the call that also gives the timers on the
// way their turn.
void advanceTime(DWORD milliseconds) {
    advanceFakeClock(layer().backend.get(), milliseconds);
}

// Drains the messages, runs one idle step, then drains again, so the effects of each step are
// handled before the next one starts. The count covers dispatched messages only, not WM_QUIT.
int runUntilIdle() {
    Layer& l = layer();
    if (!l.started) return 0;
    int count = 0;
    for (;;) {
        MSG m;
        while (peekMessage(m, nullptr, 0, 0, true)) {
            // WM_QUIT is recorded and the loop goes on, so messages behind it are still handled.
            if (m.message == WM_QUIT) {
                quitSeen = true;
                quitValue = int(m.wParam);
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
            ++count;
        }
        collectGarbage();
        if (l.idleSteps.empty()) break;
        auto step = std::move(l.idleSteps.front());
        // The step leaves the queue before it runs, so it may add further steps or pump messages
        // itself without being run twice.
        l.idleSteps.pop_front();
        step();
    }
    presentIfDirty();
    return count;
}

int runFor(DWORD milliseconds) {
    uint64_t end = GetTickCount() + uint64_t(milliseconds);
    int count = runUntilIdle();
    for (;;) {
        // The clock jumps from one due timer to the next rather than straight to the end. With 50
        // ms asked for and a single timer due in 30, it moves 30, handles the messages, then moves
        // the remaining 20. A timer already overdue is served without moving the clock.
        uint64_t next = UINT64_MAX;
        for (const Timer& t : timers()) next = std::min(next, t.due);
        uint64_t current = hh::now();
        if (next > end) break;
        if (next > current) advanceTime(DWORD(next - current));
        count += runUntilIdle();
    }
    if (hh::now() < end) advanceTime(DWORD(end - hh::now()));
    return count + runUntilIdle();
}

void atIdle(std::function<void()> step) {
    layer().idleSteps.push_back(std::move(step));
}
int starvedModalLoops() {
    return layer().starvedLoops;
}

bool waitForPost(DWORD milliseconds) {
    uint64_t seen;
    {
        std::lock_guard lock(postQueue().mutex);
        // The count is read under the same lock as the check for waiting messages, so a post that
        // arrives before the wait begins already differs from it.
        seen = postQueue().postCount;
        if (!postQueue().messages.empty()) return true;
    }
    return hh::waitForPost(seen, int(milliseconds));
}

bool quitPosted() {
    // A quit is pending in the layer until its WM_QUIT is taken, and is remembered by quitSeen
    // afterwards; both stages count.
    return quitSeen || layer().quitPending;
}
int quitCode() {
    return quitSeen ? quitValue : layer().quitCode;
}

int runWinMain(WinMainFunction winMain, const std::u16string& commandLine, int showCommand) {
    // WinMain takes a writable command line, so it gets a copy that lives until it returns.
    std::u16string line = commandLine;
    return winMain(layerInstance(), nullptr, line.data(), showCommand);
}

uint32_t pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return 0;
    // The picture is composed only when something changed since the last look. Points off the
    // screen read as 0, the same as black.
    if (layer().screenDirty) composeScreen();
    return layer().screen.pixels[size_t(y) * ScreenWidth + size_t(x)];
}

std::vector<uint32_t> frame() {
    if (layer().screenDirty) composeScreen();
    return layer().screen.pixels;
}

bool savePng(const std::string& path) {
    auto pixels = frame();
    return savePngFile(path, pixels.data(), ScreenWidth, ScreenHeight);
}

HWND activeWindow() {
    return GetActiveWindow();
}

std::u16string windowText(HWND window) {
    int n = GetWindowTextLengthW(window);
    // The extra unit is room for the terminator that GetWindowTextW writes; the resize below drops
    // it again.
    std::u16string text(size_t(n) + 1, u'\0');
    GetWindowTextW(window, text.data(), n + 1);
    text.resize(size_t(n));
    return text;
}

}  // namespace handheld::test
