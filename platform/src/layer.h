// Internal state and helpers shared by the layer's modules. Everything here belongs to the
// user-interface thread unless a comment says otherwise.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "handheld.h"
#include "handheld_resources.h"
#include "surface.h"

namespace hh {

constexpr int ScreenWidth = 240;
constexpr int ScreenHeight = 320;
constexpr int TopBarHeight = 26;
constexpr int MenuBarHeight = 26;
constexpr RECT WorkArea{0, TopBarHeight, ScreenWidth, ScreenHeight - MenuBarHeight};

// ---- Handles: opaque tokens, never reused, unique across all kinds.
uintptr_t newToken();
template <class H>
H toHandle(uintptr_t token) {
    return reinterpret_cast<H>(token);
}
inline uintptr_t tokenOf(const void* handle) {
    return reinterpret_cast<uintptr_t>(handle) & ~uintptr_t(3);
}

// ---- Text helpers (utf.cpp).
std::u16string toU16(LPCWSTR text);             // null gives ""
std::u16string toU16(LPCWSTR text, int count);  // count < 0: up to the terminator
std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);
bool equalNoCase(std::u16string_view a, std::u16string_view b);
std::u16string lowerAscii(std::u16string_view text);
int copyOut(const std::u16string& text, LPWSTR buffer, int bufferMax);  // truncating, terminated

// ---- Windows (window.cpp).
enum class Kind { Plain, Dialog, Static, Edit, ListBox, Button, UpDown, MenuBar, PopupMenu };

struct WindowState {  // per-kind data of built-in windows
    virtual ~WindowState() = default;
};

struct WindowClass {
    std::u16string name;
    WNDPROC proc = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    Kind kind = Kind::Plain;
    bool builtIn = false;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    Kind kind = Kind::Plain;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string text;
    RECT rect{};            // relative to the parent's client area (screen for top-level windows)
    HWND parent = nullptr;  // child windows
    HWND owner = nullptr;   // top-level windows
    std::vector<HWND> children;
    UINT_PTR controlId = 0;
    LONG_PTR userData = 0;
    bool visible = false;
    bool enabled = true;
    bool destroyed = false;
    bool activatable = true;  // menu bars and pop-up menus never become active
    bool updatePending = false;
    bool erasePending = false;
    RECT update{};                     // client coordinates, bounding rectangle of the invalid area
    HFONT font = nullptr;              // WM_SETFONT
    HWND menuBar = nullptr;            // the menu bar made for this top-level window
    bool doneButton = false;           // SHIDIF_DONEBUTTON
    std::unique_ptr<Surface> surface;  // top-level windows keep their own pixels
    std::unique_ptr<WindowState> state;
    bool isTopLevel() const { return (style & WS_CHILD) == 0; }
};

Window* windowOf(HWND handle);  // null for unknown or destroyed windows
Window* topLevelOf(Window* w);
RECT screenRectOf(const Window* w);
RECT clientRectOf(const Window* w);  // 0, 0, width, height
bool isEffectivelyEnabled(const Window* w);
bool isShowing(const Window* w);  // visible, and every ancestor too
std::vector<HWND>& zOrder();      // top-level windows, bottom first
void registerBuiltInClass(const std::u16string& name, WNDPROC proc, Kind kind);
HWND createWindow(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, RECT rect, HWND parent,
                  UINT_PTR id, LPVOID param, bool activatable = true);
void activate(HWND window, int how);
void invalidateBeneath(const RECT& screenRect, HWND except);
void collectGarbage();  // frees destroyed windows when no dispatch is running
void destroyAllWindows();
LRESULT callProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
bool isDescendant(HWND ancestor, HWND window);
void invalidateWindow(Window* w, const RECT* rect, bool erase);
LONG_PTR dialogLong(Window* w, int index, const LONG_PTR* newValue);

// ---- Queue and loop (queue.cpp).
enum class InputKind { KeyDown, KeyUp, MouseDown, MouseUp, FocusGained, FocusLost, Close };
struct InputEvent {
    InputKind kind;
    UINT key = 0;
    int x = 0;
    int y = 0;
};

// The posted-message queue: the one part of the loop that other threads touch.
struct PostQueue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<MSG> messages;
    uint64_t postCount = 0;
};
PostQueue& postQueue();
void postInternal(const MSG& msg, bool front = false);   // any thread
bool waitForPost(uint64_t seenCount, int milliseconds);  // any thread

enum class Fetch { Message, Quit, Starved };
Fetch nextMessage(MSG& msg, HWND filter, UINT low, UINT high, bool modal);
bool peekMessage(MSG& msg, HWND filter, UINT low, UINT high, bool remove);
void clearQueues();
uint64_t now();
// A message for window w, stamped with the current time.
MSG makeMsg(HWND w, UINT message, WPARAM wParam, LPARAM lParam);
bool keyIsDown(UINT key);
void resetKeyState();
// How often each key has been pressed. A modal window that closes while keys pressed in it
// are still down keeps their repeats and releases: they end the key press that closed it and
// must not reach the window below.
using KeyPresses = std::array<uint32_t, 256>;
KeyPresses keyPresses();
void swallowKeysPressedSince(const KeyPresses& before);
void inputToMessages(const InputEvent& e, std::deque<MSG>& out);
WCHAR charForKey(UINT key, bool shift, bool control);
void setWakeHook(void (*hook)());
struct Timer {
    HWND window;
    UINT_PTR id;
    UINT period;
    uint64_t due;
    TIMERPROC proc;
    uint64_t order;
};
std::vector<Timer>& timers();
void killTimersOf(HWND window);

// Runs a modal loop until done() answers true. preTranslate may take a message first.
enum class ModalEnd { Done, Quit, Starved };
ModalEnd runModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& preTranslate);

// ---- The back end seam.
struct Frame {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(ScreenWidth * ScreenHeight, 0);
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual uint64_t now() = 0;
    // Waits for input, a post or the timeout (milliseconds, -1 for none); input is appended.
    virtual void wait(int timeoutMs, std::deque<InputEvent>& input) = 0;
    virtual void present(const Frame& frame) = 0;
    virtual void raise() {}
    virtual void setTitle(const std::u16string&) {}
    // The application window's icon (a BMP resource), for the window system's title bars and docks.
    virtual void setIcon(const handheld::BitmapResource&) {}
    virtual bool hasDisplay() const { return true; }
    // Which display the windows appear on; copies of a program find each other only on the same.
    virtual std::string displayName() const { return "headless"; }
};

struct Layer {
    std::unique_ptr<Backend> backend;
    bool testMode = false;  // fake clock, idle steps, starvation instead of waiting
    bool sixteenColours = false;
    bool instanceServer = false;  // answer FindWindowW from other processes
    bool desktopFocused = true;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND mouseCapture = nullptr;
    std::deque<InputEvent> input;
    std::deque<MSG> synthesized;  // messages made from input, served before further input
    bool quitPending = false;
    int quitCode = 0;
    int dispatchDepth = 0;
    int modalDepth = 0;
    bool screenDirty = true;
    Frame screen;
    std::string dumpFramePath;
    std::deque<std::function<void()>> idleSteps;
    int starvedLoops = 0;
    bool started = false;
    std::atomic<bool> raiseRequested{false};
    std::atomic<HWND> raiseTarget{nullptr};
};
Layer& layer();
bool onUiThread();
void markUiThread();
std::atomic<int>& liveThreads();  // threads made by CreateThread still running

// ---- Drawing (gdi.cpp, text.cpp).
struct Dc;
HDC windowDc(Window* w, const RECT* clientClip);
void composeScreen();  // compose.cpp
void presentIfDirty();
void shutdownText();

// ---- Resources (resources.cpp).
const handheld::StringResource* findString(UINT id);
const handheld::MenuBarResource* findMenuBar(UINT id);
const handheld::MenuResource* findMenu(UINT id);
const handheld::DialogResource* findDialog(UINT id);
const handheld::BitmapResource* findBitmap(UINT id, bool icon);
const handheld::BitmapResource* iconBitmap(HICON icon);  // the resource LoadIconW gave it for
struct MenuObject {
    const handheld::MenuItemResource* items = nullptr;
    size_t count = 0;
};
MenuObject* menuOf(HMENU menu);
HMENU makeMenu(const handheld::MenuItemResource* items, size_t count);

// ---- Controls, dialogs, shell (controls.cpp, dialog.cpp, menubar.cpp).
void registerControlClasses();
void registerDialogClass();
void registerMenuClasses();
HWND menuBarFor(Window* topLevel);
bool routeHotKey(const InputEvent& event, std::deque<MSG>& out);  // soft keys and overrides
int dialogBaseX();
int dialogBaseY();
HFONT dialogFont();
void dialogFocusChanged(HWND dialog, HWND control);
HWND createDialogWindow(LPCWSTR title, DWORD style, RECT rect, HWND owner, DLGPROC proc);
// Runs a dialog window modally: WM_INITDIALOG, show, nested loop until EndDialog, destroy.
INT_PTR runDialog(HWND dialog, HWND owner, LPARAM param, const std::function<bool(MSG&)>& hook);

// ---- Cross-process window finding (instance.cpp).
void instanceWindowCreated(Window* w);
void instanceWindowDestroyed(Window* w);
void instanceTitleChanged(Window* w);
HWND findRemoteWindow(const std::u16string& className, LPCWSTR title);
bool raiseRemoteWindow(HWND handle);
void shutdownInstanceServers();

// ---- Start and stop (layer_start.cpp).
bool startLayer(std::unique_ptr<Backend> backend, bool testMode, bool sixteenColours, bool instanceServer);
void stopLayer();
std::unique_ptr<Backend> makeHeadlessBackend(bool fakeClock);
struct DisplayOptions {
    int scale = 0;  // a window's scale, 0 for the one that fits; full screen takes the largest that fits
    bool fullscreen = false;
    int rotation = 0;  // 0, 90 or 270 degrees clockwise
    // The window's class on X11 and its app id on Wayland, by which docks and task bars match
    // the window to its desktop entry; empty leaves SDL's own (the program's file name).
    std::string windowClass;
};
// A back end without a display when the window cannot open; tooSmall tells that the display is
// too small for the picture in the chosen orientation (error then says what would fit).
std::unique_ptr<Backend> makeSdlBackend(const DisplayOptions& options, std::string& error, bool& tooSmall);
void advanceFakeClock(Backend* backend, uint64_t milliseconds);
HINSTANCE layerInstance();
bool savePngFile(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace hh
