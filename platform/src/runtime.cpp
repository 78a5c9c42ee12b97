// The layer's global state, start and stop, handles and last-error codes.
#include <thread>

#include "layer.h"

namespace hh {

namespace {
std::atomic<uintptr_t> nextToken{0x1000};
std::atomic<std::thread::id> uiThread{};
thread_local DWORD lastError = 0;
}  // namespace

uintptr_t newToken() {
    return nextToken.fetch_add(4);
}

Layer& layer() {
    static Layer* instance = new Layer();  // never destroyed: detached threads may still post
    return *instance;
}

bool onUiThread() {
    return uiThread.load() == std::this_thread::get_id();
}
void markUiThread() {
    uiThread.store(std::this_thread::get_id());
}

std::atomic<int>& liveThreads() {
    static std::atomic<int> count{0};
    return count;
}

HINSTANCE layerInstance() {
    return toHandle<HINSTANCE>(0x400000);
}

bool startLayer(std::unique_ptr<Backend> backend, bool testMode, bool sixteenColours, bool instanceServer) {
    Layer& l = layer();
    if (l.started) return false;
    markUiThread();
    l.backend = std::move(backend);
    l.testMode = testMode;
    l.sixteenColours = sixteenColours;
    l.instanceServer = instanceServer;
    l.desktopFocused = true;
    l.active = l.focus = l.mouseCapture = nullptr;
    l.quitPending = false;
    l.quitCode = 0;
    l.starvedLoops = 0;
    l.screenDirty = true;
    l.started = true;
    registerControlClasses();
    registerDialogClass();
    registerMenuClasses();
    return true;
}

void stopLayer() {
    Layer& l = layer();
    if (!l.started) return;
    destroyAllWindows();
    shutdownInstanceServers();
    clearQueues();
    l.idleSteps.clear();
    l.input.clear();
    l.synthesized.clear();
    l.started = false;
    l.backend.reset();
    shutdownText();
}

}  // namespace hh

using namespace hh;

DWORD GetLastError() {
    return lastError;
}
void SetLastError(DWORD error) {
    lastError = error;
}

HINSTANCE GetModuleHandleW(LPCWSTR) {
    return layerInstance();
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return ScreenWidth;
        case SM_CYSCREEN:
            return ScreenHeight;
        default:
            return 0;
    }
}
