// Turning key, mouse and focus input into window messages, and keys into characters.
#include <array>

#include "layer.h"

namespace hh {

namespace {
constexpr size_t LeftButton = 0x01;  // VK_LBUTTON: the stylus, kept among the keys
// Follows the events as they are turned into messages, also for keys that end up producing none.
std::array<bool, 256> keyState{};
std::array<bool, 256> swallowed{};  // keys whose repeats and release belong to a closed modal window
// Counts real presses per key, not repeats, so two snapshots show whether a key went down in
// between.
KeyPresses presses{};

// The focus window comes first, then the active one; a handle whose window is gone is passed over.
HWND keyTarget() {
    Layer& l = layer();
    if (windowOf(l.focus)) return l.focus;
    if (windowOf(l.active)) return l.active;
    return nullptr;
}

// The deepest visible window under a screen point, top-level windows from the top down.
HWND windowAt(int x, int y) {
    auto& order = zOrder();
    // The topmost window is last in the order, hence the reverse walk.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = windowOf(*it);
        if (!w || !w->visible) continue;
        RECT r = w->rect;
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        HWND hit = w->handle;
        // Each pass steps into the last listed visible child that contains the point, and the loop
        // ends when no child does. Disabled windows are found as well; mouseToMessages deals with
        // them.
        for (bool descended = true; descended;) {
            descended = false;
            Window* cur = windowOf(hit);
            for (auto c = cur->children.rbegin(); c != cur->children.rend(); ++c) {
                Window* child = windowOf(*c);
                if (!child || !child->visible) continue;
                RECT s = screenRectOf(child);
                if (x >= s.left && x < s.right && y >= s.top && y < s.bottom) {
                    hit = child->handle;
                    descended = true;
                    break;
                }
            }
        }
        return hit;
    }
    return nullptr;
}

void keyToMessages(const InputEvent& e, std::deque<MSG>& out) {
    bool down = e.kind == InputKind::KeyDown;
    UINT key = e.key & 0xFF;
    bool wasDown = keyState[key];
    // State and count change before any early return, so keyIsDown stays right for swallowed keys
    // and hot keys.
    keyState[key] = down;
    if (down && !wasDown) ++presses[key];
    if (swallowed[key]) {
        // The release ends the swallowing, so the next press is delivered normally.
        if (!down) swallowed[key] = false;
        return;
    }
    if (routeHotKey(e, out)) return;
    HWND target = keyTarget();
    if (!target) return;
    // Bit 0 is a repeat count of 1, bit 30 says the key was down before, bit 31 marks a release. A
    // first press gives 1, a repeat 0x40000001 and a release 0xC0000001 in the low 32 bits.
    LPARAM lParam = 1 | (wasDown ? (1 << 30) : 0) | (down ? 0 : (LPARAM(3) << 30));
    out.push_back(makeMsg(target, down ? WM_KEYDOWN : WM_KEYUP, key, lParam));
}

void mouseToMessages(const InputEvent& e, std::deque<MSG>& out) {
    Layer& l = layer();
    bool down = e.kind == InputKind::MouseDown;
    keyState[LeftButton] = down;
    // A release goes to the window that got the press, even if the stylus has left it, unless that
    // window is gone.
    HWND target =
        down ? windowAt(e.x, e.y) : (windowOf(l.mouseCapture) ? l.mouseCapture : windowAt(e.x, e.y));
    l.mouseCapture = down ? target : nullptr;
    Window* w = windowOf(target);
    if (!w) return;
    if (down) {
        Window* top = topLevelOf(w);
        // Tested before activation, so touching a disabled window beeps without bringing anything
        // forward.
        if (!isEffectivelyEnabled(w)) {
            MessageBeep(0);
            l.mouseCapture = nullptr;
            return;
        }
        if (top->activatable && top->handle != l.active) activate(top->handle, WA_CLICKACTIVE);
    }
    RECT s = screenRectOf(w);
    // Relative to the window. A captured release can lie outside it: 5 pixels left of the edge
    // becomes 0xFFFB, which is -5 when read as a signed 16-bit value.
    LPARAM pos = MAKELPARAM(WORD(e.x - s.left), WORD(e.y - s.top));
    out.push_back(makeMsg(target, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0, pos));
}

// Takes the lowest unowned, activatable plain window in the order, so owned windows above it never
// receive the close request.
HWND mainTopLevel() {
    for (HWND h : zOrder()) {
        Window* w = windowOf(h);
        if (w && w->activatable && !w->owner && w->kind == Kind::Plain) return h;
    }
    return nullptr;
}
}  // namespace

bool keyIsDown(UINT key) {
    return keyState[key & 0xFF];
}

// Press counts restart as well, so a snapshot taken earlier from keyPresses can no longer be
// compared.
void resetKeyState() {
    keyState.fill(false);
    swallowed.fill(false);
    presses.fill(0);
}

KeyPresses keyPresses() {
    return presses;
}

// Needs a keyPresses snapshot from before the modal window. A key at 4 then and 5 now, still down,
// is swallowed; one held since before keeps its count, and its release is delivered. The stylus is
// left out because only keyToMessages clears the flag.
void swallowKeysPressedSince(const KeyPresses& before) {
    for (size_t key = 0; key < keyState.size(); ++key)
        if (keyState[key] && presses[key] != before[key] && key != LeftButton) swallowed[key] = true;
}

void inputToMessages(const InputEvent& e, std::deque<MSG>& out) {
    Layer& l = layer();
    switch (e.kind) {
        case InputKind::KeyDown:
        case InputKind::KeyUp:
            keyToMessages(e, out);
            break;
        case InputKind::MouseDown:
        case InputKind::MouseUp:
            mouseToMessages(e, out);
            break;
        case InputKind::FocusGained:
        case InputKind::FocusLost: {
            bool focused = e.kind == InputKind::FocusGained;
            // Repeated reports of the same state are dropped, so the active window hears of each
            // change once.
            if (focused == l.desktopFocused) break;
            l.desktopFocused = focused;
            if (Window* w = windowOf(l.active)) {
                // Sent directly rather than queued in out, after desktopFocused is updated, so the
                // handler sees the new state.
                SendMessageW(w->handle, WM_ACTIVATE, MAKEWPARAM(focused ? WA_ACTIVE : WA_INACTIVE, 0), 0);
            }
            break;
        }
        case InputKind::Close:
            if (HWND main = mainTopLevel()) out.push_back(makeMsg(main, WM_CLOSE, 0, 0));
            break;
    }
}

// The character a key gives on a US keyboard layout, or 0.
WCHAR charForKey(UINT key, bool shift, bool control) {
    if (key >= 'A' && key <= 'Z') {
        // Ctrl+A to Ctrl+Z give 1 to 26: for C, 67 - 65 + 1 = 3.
        if (control) return WCHAR(key - 'A' + 1);
        return WCHAR(shift ? key : key + 32);
    }
    // With Control held, every key but a letter gives no character, Enter and Tab included.
    if (control) return 0;
    if (key >= '0' && key <= '9') return WCHAR(key);
    switch (key) {
        case VK_SPACE:
            return u' ';
        case VK_RETURN:
            return u'\r';
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_ESCAPE:
            return 27;
        case VK_OEM_MINUS:
            return shift ? u'_' : u'-';
        case VK_OEM_PERIOD:
            return shift ? u'>' : u'.';
        case VK_OEM_COMMA:
            return shift ? u'<' : u',';
        default:
            return 0;
    }
}

}  // namespace hh

using namespace hh;

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    WCHAR c = charForKey(UINT(msg->wParam), keyIsDown(VK_SHIFT), keyIsDown(VK_CONTROL));
    if (!c) return FALSE;
    // The copy keeps the window and lParam, so a repeated key yields a WM_CHAR with the same
    // repeat bits.
    MSG m = *msg;
    m.message = WM_CHAR;
    m.wParam = c;
    postInternal(m, true);
    return TRUE;
}
