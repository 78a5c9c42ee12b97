// The browser back end: the program runs on a worker thread of the page, which hands it keys,
// taps and focus changes and shows its frames on a canvas. The page's main thread calls
// tavrin_web_input; present() leaves each frame in a shared buffer that the page copies to the
// canvas at its next animation frame.
#include <emscripten.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "layer.h"

namespace hh {

namespace {
// Filled by the page's thread, emptied by the program's.
struct WebInput {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<InputEvent> events;
    bool woken = false;  // a post or timer change since the last wait
};
WebInput& webInput() {
    static WebInput input;
    return input;
}

void wakeWeb() {
    WebInput& in = webInput();
    {
        std::lock_guard lock(in.mutex);
        in.woken = true;
    }
    in.arrived.notify_all();
}

// The frame the page shows. The sequence number is odd while a frame is being written, so the
// page copies only whole frames.
struct SharedFrame {
    std::atomic<uint32_t> sequence{0};
    uint32_t pixels[ScreenWidth * ScreenHeight];
};
SharedFrame sharedFrame;

class WebBackend : public Backend {
  public:
    WebBackend() : start(std::chrono::steady_clock::now()) {
        setWakeHook(wakeWeb);
        MAIN_THREAD_EM_ASM({ Module.tavrinFrameAt($0, $1); }, &sharedFrame.sequence, sharedFrame.pixels);
    }
    ~WebBackend() override { setWakeHook(nullptr); }

    uint64_t now() override {
        auto elapsed = std::chrono::steady_clock::now() - start;
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

    void wait(int timeoutMs, std::deque<InputEvent>& input) override {
        WebInput& in = webInput();
        std::unique_lock lock(in.mutex);
        auto ready = [&] { return in.woken || !in.events.empty(); };
        if (timeoutMs < 0)
            in.arrived.wait(lock, ready);
        else
            in.arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
        in.woken = false;
        while (!in.events.empty()) {
            input.push_back(in.events.front());
            in.events.pop_front();
        }
    }

    void present(const Frame& frame) override {
        sharedFrame.sequence.fetch_add(1);
        std::memcpy(sharedFrame.pixels, frame.pixels.data(), sizeof sharedFrame.pixels);
        sharedFrame.sequence.fetch_add(1);
    }

    void setTitle(const std::u16string& title) override {
        std::string text = toUtf8(title);
        if (text == shownTitle) return;
        shownTitle = text;
        MAIN_THREAD_EM_ASM({ document.title = UTF8ToString($0); }, shownTitle.c_str());
    }

  private:
    std::chrono::steady_clock::time_point start;
    std::string shownTitle;
};
}  // namespace

std::unique_ptr<Backend> makeWebBackend() {
    return std::make_unique<WebBackend>();
}

}  // namespace hh

// Called by the page's thread: kind 0 key down, 1 key up, 2 button down, 3 button up (x and y on
// the 240 x 320 screen), 4 focus gained, 5 focus lost. Anything else is ignored, as are
// positions off the screen for a press.
extern "C" EMSCRIPTEN_KEEPALIVE void tavrin_web_input(int kind, int key, int x, int y) {
    using hh::InputKind;
    static constexpr InputKind kinds[] = {InputKind::KeyDown, InputKind::KeyUp,       InputKind::MouseDown,
                                          InputKind::MouseUp, InputKind::FocusGained, InputKind::FocusLost};
    if (kind < 0 || kind > 5 || key < 0 || key > 255) return;
    const bool onScreen = x >= 0 && y >= 0 && x < hh::ScreenWidth && y < hh::ScreenHeight;
    if (kinds[kind] == InputKind::MouseDown && !onScreen) return;
    if (kinds[kind] == InputKind::MouseUp) {
        x = std::clamp(x, 0, hh::ScreenWidth - 1);
        y = std::clamp(y, 0, hh::ScreenHeight - 1);
    }
    hh::WebInput& in = hh::webInput();
    {
        std::lock_guard lock(in.mutex);
        in.events.push_back(hh::InputEvent{kinds[kind], UINT(key), x, y});
    }
    in.arrived.notify_all();
}
