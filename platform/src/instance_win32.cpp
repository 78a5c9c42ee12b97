// Finding and raising a window of another process on Windows: each top-level window of an
// application class has a hidden message-only window of its own (see win32_system.cpp) whose
// native class is named after the application's class and whose title follows the window's.
// FindWindowW finds it with the system's FindWindowEx, SetForegroundWindow sends it a message
// on which the running copy raises its window.
#include "layer.h"
#include "win32_system.h"

namespace hh {

namespace {
struct Server {
    HWND window;
    win32::Listener* listener;
};
std::vector<Server> servers;
std::unordered_map<uintptr_t, uintptr_t> remoteWindows;

// On the listener's thread: the same as a raise request on Linux's socket.
void raised(void* window) {
    layer().raiseTarget.store(static_cast<HWND>(window));
    layer().raiseRequested.store(true);
    MSG wake{};  // an empty posted message wakes the loop, which then raises the window
    postInternal(wake);
}
}  // namespace

void instanceWindowCreated(Window* w) {
    if (!layer().instanceServer) return;
    if (win32::findListener(w->cls->name, nullptr)) return;  // another process already answers
    if (win32::Listener* l = win32::startListener(w->cls->name, w->text, raised, w->handle))
        servers.push_back({w->handle, l});
}

void instanceTitleChanged(Window* w) {
    for (Server& s : servers)
        if (s.window == w->handle) win32::setListenerTitle(s.listener, w->text);
}

void instanceWindowDestroyed(Window* w) {
    for (auto it = servers.begin(); it != servers.end();) {
        if (it->window != w->handle) {
            ++it;
            continue;
        }
        win32::stopListener(it->listener);
        it = servers.erase(it);
    }
}

void shutdownInstanceServers() {
    for (Server& s : servers) win32::stopListener(s.listener);
    servers.clear();
}

HWND findRemoteWindow(const std::u16string& className, LPCWSTR title) {
    const uintptr_t found = win32::findListener(className, title);
    if (!found) return nullptr;
    uintptr_t token = newToken();
    remoteWindows[token] = found;
    return toHandle<HWND>(token);
}

bool raiseRemoteWindow(HWND handle) {
    auto it = remoteWindows.find(tokenOf(handle));
    return it != remoteWindows.end() && win32::raiseListener(it->second);
}

}  // namespace hh
