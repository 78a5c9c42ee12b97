// The headless back end: the screen lives only in memory. With a fake clock (tests) time moves
// only when the test says so; with the real clock (the --headless option) the loop waits for
// posts and timer deadlines like the desktop.
#include <chrono>
#include <cstdio>

#include "layer.h"

namespace hh {

namespace {
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(bool fakeClock) : fake(fakeClock), start(std::chrono::steady_clock::now()) {}

    uint64_t now() override {
        if (fake) return fakeNow;
        auto elapsed = std::chrono::steady_clock::now() - start;
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

    void wait(int timeoutMs, std::deque<InputEvent>&) override {
        uint64_t seen;
        {
            std::lock_guard lock(postQueue().mutex);
            seen = postQueue().postCount;
        }
        waitForPost(seen, timeoutMs < 0 ? 1 << 30 : timeoutMs);
    }

    void present(const Frame&) override {}

    void raise() override {
        if (!fake) std::fprintf(stderr, "handheld: raised by another start\n");
    }

    void advance(uint64_t ms) { fakeNow += ms; }

  private:
    bool fake;
    uint64_t fakeNow = 0;
    std::chrono::steady_clock::time_point start;
};
}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(bool fakeClock) {
    return std::make_unique<HeadlessBackend>(fakeClock);
}

void advanceFakeClock(Backend* backend, uint64_t milliseconds) {
    if (auto* h = dynamic_cast<HeadlessBackend*>(backend)) h->advance(milliseconds);
}

}  // namespace hh
