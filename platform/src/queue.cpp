// The message queue and loop: posted messages (any thread), input, the quit flag, paint and
// timer messages, generated in that order of priority.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "layer.h"

namespace hh {

// Merges several message sources into one stream for the user-interface thread and dispatches it
// to window procedures. peekMessage asks the sources in turn without waiting; nextMessage repeats
// that and adds idle work and waiting; GetMessageW and runModalLoop are built on nextMessage.
// Posted messages sit in a mutex-guarded queue, whose postCount lets a waiter notice new posts.
// The timer list and the quit flag have no lock, and SetTimer and PostQuitMessage refuse calls
// from other threads. Paint and timer messages are never queued but made up from current state
// when asked for.
constexpr UINT InternalInvalidate = 0xC100;  // InvalidateRect called off the UI thread

PostQueue& postQueue() {
    static PostQueue* queue = new PostQueue();  // outlives detached threads
    return *queue;
}

std::vector<Timer>& timers() {
    static std::vector<Timer> list;
    return list;
}

MSG makeMsg(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = w;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(now());
    return m;
}

namespace {
// Numbers new timers in order of creation, which settles ties between timers due at the same time.
uint64_t timerOrder = 0;
std::atomic<void (*)()> wakeHook{nullptr};

// A window filter also accepts messages for that window's descendants. A range of 0 to 0 means no
// limit on the message number; otherwise both ends are included.
bool inFilter(const MSG& m, HWND filter, UINT low, UINT high) {
    if (filter && m.hwnd != filter && !isDescendant(filter, m.hwnd)) return false;
    if (low == 0 && high == 0) return true;
    return m.message >= low && m.message <= high;
}

bool takePosted(MSG& m, HWND filter, UINT low, UINT high, bool remove) {
    PostQueue& q = postQueue();
    std::lock_guard lock(q.mutex);
    for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
        if (!inFilter(*it, filter, low, high)) continue;
        m = *it;
        // Erasing invalidates the iterator, which is harmless only because the function returns at
        // once. Without remove, the next call finds the same message again.
        if (remove) q.messages.erase(it);
        return true;
    }
    return false;
}

bool takeSynthesized(MSG& m, HWND filter, UINT low, UINT high, bool remove) {
    auto& list = layer().synthesized;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!inFilter(*it, filter, low, high)) continue;
        m = *it;
        if (remove) list.erase(it);
        return true;
    }
    return false;
}

// Depth-first search for an invalid window, parents before their children.
HWND findInvalid(HWND handle, HWND filter, UINT low, UINT high) {
    Window* w = windowOf(handle);
    // A hidden window ends the search for its whole subtree, so its children get no paint messages
    // either.
    if (!w || !w->visible) return nullptr;
    if (w->updatePending) {
        // The probe lets inFilter judge a message that is in no queue. If the filter rejects the
        // parent, its children are still searched.
        MSG probe = makeMsg(handle, WM_PAINT, 0, 0);
        if (inFilter(probe, filter, low, high)) return handle;
    }
    for (HWND child : w->children)
        if (HWND found = findInvalid(child, filter, low, high)) return found;
    return nullptr;
}

// There is no remove flag because nothing is stored: WM_PAINT is offered again as long as the
// window's updatePending stays set.
bool takePaint(MSG& m, HWND filter, UINT low, UINT high) {
    for (HWND top : zOrder()) {
        if (HWND found = findInvalid(top, filter, low, high)) {
            m = makeMsg(found, WM_PAINT, 0, 0);
            return true;
        }
    }
    return false;
}

bool takeTimer(MSG& m, HWND filter, UINT low, UINT high, bool remove) {
    uint64_t t = now();
    Timer* best = nullptr;
    for (Timer& timer : timers()) {
        if (timer.due > t) continue;
        MSG probe = makeMsg(timer.window, WM_TIMER, timer.id, 0);
        if (!inFilter(probe, filter, low, high)) continue;
        // The timer that has been due longest wins, so a short period cannot starve the others;
        // equal due times go by creation order.
        if (!best || timer.due < best->due || (timer.due == best->due && timer.order < best->order))
            best = &timer;
    }
    if (!best) return false;
    // The callback travels in lParam, where DispatchMessageW looks for it.
    m = makeMsg(best->window, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc));
    // Counting from the current time merges missed ticks. A timer with period 100 that was due at
    // 1000 and is taken at 1350 is next due at 1450 and has given one message, not four.
    if (remove) best->due = t + best->period;
    return true;
}

void convertInput();
}  // namespace

void setWakeHook(void (*hook)()) {
    wakeHook.store(hook);
}

// The count is raised under the same lock as the insertion, so a waiter sees both together. Waking
// happens after the lock is released, and the hook runs on the posting thread.
void postInternal(const MSG& msg, bool front) {
    PostQueue& q = postQueue();
    {
        std::lock_guard lock(q.mutex);
        if (front)
            q.messages.push_front(msg);
        else
            q.messages.push_back(msg);
        ++q.postCount;
    }
    q.posted.notify_all();
    if (auto hook = wakeHook.load()) hook();
}

// A post made after the caller read seenCount ends the wait at once, even if it came before this
// call. False means the time ran out.
bool waitForPost(uint64_t seenCount, int milliseconds) {
    PostQueue& q = postQueue();
    std::unique_lock lock(q.mutex);
    return q.posted.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [&] { return q.postCount != seenCount; });
}

namespace {
// Waits until a message is posted or no thread made by CreateThread is left to post one.
bool waitForPostOrThreadsEnd(uint64_t seenCount, int milliseconds) {
    PostQueue& q = postQueue();
    std::unique_lock lock(q.mutex);
    q.posted.wait_for(lock, std::chrono::milliseconds(milliseconds),
                      [&] { return q.postCount != seenCount || liveThreads().load() == 0; });
    // The wait can also end by timeout or because the last thread finished, so the count decides
    // whether there is something to fetch.
    return q.postCount != seenCount;
}
}  // namespace

void clearQueues() {
    {
        PostQueue& q = postQueue();
        std::lock_guard lock(q.mutex);
        // postCount is not reset, since waiters compare it with a value they read earlier.
        q.messages.clear();
    }
    timers().clear();
    layer().quitPending = false;
}

uint64_t now() {
    Layer& l = layer();
    return l.backend ? l.backend->now() : 0;
}

void killTimersOf(HWND window) {
    auto& list = timers();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Timer& t) { return t.window == window; }),
               list.end());
}

bool peekMessage(MSG& m, HWND filter, UINT low, UINT high, bool remove) {
    Layer& l = layer();
    // The exchange clears the request as it reads it, so several requests made before this point
    // lead to one activation.
    if (l.raiseRequested.exchange(false)) {
        if (Window* w = windowOf(l.raiseTarget.load())) {
            if (l.backend) l.backend->raise();
            activate(w->handle, WA_ACTIVE);
        }
    }
    if (takePosted(m, filter, low, high, remove)) return true;
    if (takeSynthesized(m, filter, low, high, remove)) return true;
    while (!l.input.empty() && l.synthesized.empty()) convertInput();
    // The loop above stops as soon as one event has given messages. Later events stay raw, because
    // handling these messages may still move the focus. Events that give no message are passed
    // over.
    if (takeSynthesized(m, filter, low, high, remove)) return true;
    // The quit flag is looked at only after posted messages and input, so those are delivered
    // first. It is reported only without a window filter and when the range admits WM_QUIT.
    if (l.quitPending && (filter == nullptr) &&
        ((low == 0 && high == 0) || (WM_QUIT >= low && WM_QUIT <= high))) {
        m = makeMsg(nullptr, WM_QUIT, WPARAM(l.quitCode), 0);
        if (remove) l.quitPending = false;
        return true;
    }
    if (takePaint(m, filter, low, high)) return true;
    return takeTimer(m, filter, low, high, remove);
}

namespace {
// Returns 0 for an overdue timer and -1 when there is no timer; the upper limit keeps long waits
// within an int.
int nextTimerWait() {
    uint64_t t = now();
    int64_t best = -1;
    for (const Timer& timer : timers()) {
        int64_t wait = timer.due > t ? int64_t(timer.due - t) : 0;
        if (best < 0 || wait < best) best = wait;
    }
    return int(std::min<int64_t>(best, 1 << 30));
}
}  // namespace

Fetch nextMessage(MSG& m, HWND filter, UINT low, UINT high, bool modal) {
    Layer& l = layer();
    for (;;) {
        // Checked on each round, because an idle step or other work in the loop may have stopped
        // the layer.
        if (!l.started) return Fetch::Starved;
        if (peekMessage(m, filter, low, high, true))
            return m.message == WM_QUIT ? Fetch::Quit : Fetch::Message;
        // Runs only when no message is left, so a burst of messages is drawn once, before the
        // thread goes to sleep.
        collectGarbage();
        presentIfDirty();
        if (!l.testMode) {
            l.backend->wait(nextTimerWait(), l.input);
            continue;
        }
        if (!l.idleSteps.empty()) {
            // The step is taken out before it runs: it may open a modal loop that comes back here
            // and must not find the same step again.
            auto step = std::move(l.idleSteps.front());
            l.idleSteps.pop_front();
            step();
            continue;
        }
        uint64_t seen;
        {
            std::lock_guard lock(postQueue().mutex);
            seen = postQueue().postCount;
        }
        // In test mode only another thread can still bring a message, so the wait lasts at most
        // ten seconds and is skipped when no such thread is alive.
        if (liveThreads().load() > 0 && waitForPostOrThreadsEnd(seen, 10000)) continue;
        if (modal) {
            ++l.starvedLoops;
            std::fprintf(stderr, "handheld: a modal loop waits for input that the test never gave\n");
        }
        return Fetch::Starved;
    }
}

ModalEnd runModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& preTranslate) {
    Layer& l = layer();
    ++l.modalDepth;
    const KeyPresses pressesBefore = keyPresses();
    ModalEnd end = ModalEnd::Done;
    while (!done()) {
        MSG m;
        Fetch f = nextMessage(m, nullptr, 0, 0, true);
        if (f == Fetch::Quit) {
            // nextMessage has already cleared the quit flag. Setting it again with the same code
            // lets the enclosing loops end too, one after the other.
            PostQuitMessage(int(m.wParam));
            end = ModalEnd::Quit;
            break;
        }
        if (f == Fetch::Starved) {
            end = ModalEnd::Starved;
            break;
        }
        // A true result means the message has been dealt with, so it is neither translated nor
        // dispatched.
        if (preTranslate && preTranslate(m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // Each exit from the loop is a break or a finished done(), so this and the modalDepth count
    // are reached in each case.
    swallowKeysPressedSince(pressesBefore);
    --l.modalDepth;
    return end;
}

namespace {
// Input becomes messages when it is taken from the queue, so that it goes to the window that
// has the focus at that moment.
void convertInput() {
    Layer& l = layer();
    // Copied before pop_front, which destroys the element in the queue.
    InputEvent e = l.input.front();
    l.input.pop_front();
    inputToMessages(e, l.synthesized);
}
}  // namespace

}  // namespace hh

using namespace hh;

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted and posts a message that belongs to no window.
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    postInternal(m);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    if (!onUiThread()) return;
    // Sets a flag instead of posting, so messages already in the queue still come before WM_QUIT.
    layer().quitPending = true;
    layer().quitCode = exitCode;
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!msg || !onUiThread()) return -1;
    Fetch f = nextMessage(*msg, window, filterMin, filterMax, false);
    // A starved loop gets a made-up WM_QUIT with code -1, so an ordinary GetMessageW loop ends
    // instead of spinning.
    if (f == Fetch::Starved) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = WPARAM(-1);
        return FALSE;
    }
    return f == Fetch::Quit ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg || !onUiThread()) return FALSE;
    return peekMessage(*msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    Window* w = windowOf(msg->hwnd);
    if (msg->message == InternalInvalidate) {
        // wParam carries the erase flag of the original call.
        if (w) InvalidateRect(msg->hwnd, nullptr, BOOL(msg->wParam));
        return 0;
    }
    // Must come before the check of w, since a thread timer has a callback but no window.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!w) return 0;
    Layer& l = layer();
    ++l.dispatchDepth;
    LRESULT r = callProc(w, msg->message, msg->wParam, msg->lParam);
    --l.dispatchDepth;
    return r;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!onUiThread()) return 0;  // one user-interface thread: other threads post
    Window* w = windowOf(window);
    if (!w) return 0;
    Layer& l = layer();
    ++l.dispatchDepth;
    LRESULT r = callProc(w, message, wParam, lParam);
    --l.dispatchDepth;
    return r;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
    if (!onUiThread()) return 0;
    if (window && !windowOf(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!window) id = 0x7F00 + (timerOrder & 0xFF);  // a fresh identifier for a thread timer
    // A period of 0 would leave the timer due again at the very moment it was taken, and a loop
    // that drains messages might never finish.
    UINT period = std::max<UINT>(elapse, 1);
    // Setting an existing pair of window and id restarts that timer in place; it keeps its order
    // number and no second entry appears.
    for (Timer& t : timers()) {
        if (t.window == window && t.id == id) {
            t.period = period;
            t.due = now() + period;
            t.proc = timerProc;
            return id ? id : 1;
        }
    }
    timers().push_back(Timer{window, id, period, now() + period, timerProc, timerOrder++});
    return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& list = timers();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == list.end()) return FALSE;
    // Ticks are not queued, so one that is due but not yet fetched disappears with the timer.
    list.erase(it);
    return TRUE;
}

DWORD GetTickCount() {
    // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(now());
}

SHORT GetKeyState(int virtualKey) {
    // Only the high bit is reported, which makes the result negative while the key is down; the
    // toggle bit stays 0.
    return keyIsDown(UINT(virtualKey) & 0xFF) ? SHORT(0x8000) : SHORT(0);
}
