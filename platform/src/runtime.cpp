// The layer's global state, handles and last-error codes. Every module reads the state here;
// starting and stopping the modules is layer_start.cpp's, so this file calls none of them.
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
