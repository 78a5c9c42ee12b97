// In a browser there are no other processes to find: the page itself keeps one running copy per
// browser (a lock shared by its tabs) and tells a second tab that the game is open elsewhere.
#include "layer.h"

namespace hh {

void instanceWindowCreated(Window*) {}
void instanceTitleChanged(Window*) {}
void instanceWindowDestroyed(Window*) {}
void shutdownInstanceServers() {}
HWND findRemoteWindow(const std::u16string&, LPCWSTR) {
    return nullptr;
}
bool raiseRemoteWindow(HWND) {
    return false;
}

}  // namespace hh
