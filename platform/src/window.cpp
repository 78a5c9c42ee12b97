// Windows: classes, creation and destruction, z-order, activation, focus, text, geometry and
// invalid areas.
#include <algorithm>
#include <unordered_set>

#include "layer.h"

namespace hh {

namespace {
// Keeps the windows in tables keyed by handle and takes them through creation, showing,
// activation, focus, invalidation and destruction, calling their window procedures on the way. A
// procedure may destroy any window, so code that goes on after a message looks the handle up again
// instead of trusting its old pointer. Destroyed windows first move to a graveyard, which
// collectGarbage empties once no dispatch is running. Invalidation only gathers areas; the
// painting happens later, on WM_PAINT. The tables have no lock, except for the set of live tokens,
// which other threads may query.
std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
std::vector<std::unique_ptr<Window>> graveyard;
// Keyed by the name in ASCII lower case. Windows share ownership of their class, so it outlives
// its removal from this map for as long as they need it.
std::unordered_map<std::u16string, std::shared_ptr<WindowClass>> classes;
// New windows are appended, and the searches for the next active window or an open dialog run from
// the end. zOrder hands out this very vector, not a copy.
std::vector<HWND> topLevels;
std::mutex liveMutex;  // IsWindow and PostMessageW are called from other threads
// Repeats the keys of the windows map, so that IsWindow can answer under liveMutex without
// touching the map.
std::unordered_set<uintptr_t> liveTokens;
ATOM nextAtom = 0xC000;

// Right and bottom edges are exclusive, so rectangles that merely touch have no overlap:
// {0,0,10,10} and {10,0,20,10} give all zeros.
RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
    return r;
}
bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
// Gives the box around both, which may cover more than the two areas. Empty ones are left out,
// since {0,0,0,0} would stretch the box to the origin.
RECT unite(const RECT& a, const RECT& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Adds an area in client coordinates, or the whole client area for null, to what the window still
// has to paint, then passes it down to the children. It sends no messages, so pointers stay valid
// across the call. Hidden windows gather areas as well. An erase request, once made, stays until
// the area is validated, even if later calls do not ask for one.
void invalidate(Window* w, const RECT* rect, bool erase) {
    RECT client = clientRectOf(w);
    RECT r = rect ? intersect(*rect, client) : client;
    // This also ends the recursion for children that lie outside the area.
    if (isEmpty(r)) return;
    w->update = w->updatePending ? unite(w->update, r) : r;
    w->updatePending = true;
    w->erasePending = w->erasePending || erase;
    // Children lie on top of their parent: they repaint after it.
    for (HWND c : w->children) {
        Window* child = windowOf(c);
        if (!child) continue;
        // A child's rectangle is relative to its parent. The area {10,10,50,50} becomes
        // {-10,-20,30,20} for a child at (20,30), and the recursive call clips the negative part
        // away.
        RECT inChild{r.left - child->rect.left, r.top - child->rect.top, r.right - child->rect.left,
                     r.bottom - child->rect.top};
        invalidate(child, &inChild, erase);
    }
}

// Only top-level windows own a surface. The new one replaces the old and its pixels, so the window
// has to be painted again afterwards. A side of zero is raised to 1, so that the surface is never
// without area.
void surfaceFor(Window* w) {
    if (!w->isTopLevel()) return;
    int width = std::max<LONG>(w->rect.right - w->rect.left, 1);
    int height = std::max<LONG>(w->rect.bottom - w->rect.top, 1);
    int bpp = layer().sixteenColours ? 4 : 24;
    w->surface = std::make_unique<Surface>(width, height, bpp, bpp == 24 ? White : 15);
}

// Prefers the owner, so that closing a dialog returns to the window that opened it. If the owner
// is hidden, disabled or not activatable, the last suitable window in topLevels is taken; null
// means there is none.
HWND nextActiveAfter(Window* leaving) {
    if (Window* owner = windowOf(leaving->owner)) {
        if (owner->visible && isEffectivelyEnabled(owner) && owner->activatable) return owner->handle;
    }
    for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
        Window* w = windowOf(*it);
        if (w && w != leaving && w->visible && w->activatable && isEffectivelyEnabled(w)) return w->handle;
    }
    return nullptr;
}

// Sends WM_DESTROY to a parent before its children and WM_NCDESTROY after them. The windows are
// still in the tables meanwhile, so handlers can use their handles; forget removes them later.
void sendDestroy(Window* w) {
    HWND h = w->handle;
    callProc(w, WM_DESTROY, 0, 0);
    Window* again = windowOf(h);
    if (!again) return;
    // A copy, because a handler may destroy a sibling and so change the list during the loop.
    auto children = again->children;
    for (HWND c : children)
        if (Window* child = windowOf(c)) {
            child->visible = false;
            sendDestroy(child);
        }
    if ((again = windowOf(h))) callProc(again, WM_NCDESTROY, 0, 0);
}

// Takes a window out of the layer's state, the timers and the tables without sending it a message.
// It must come after sendDestroy, since from then on the handle finds nothing.
void forget(Window* w) {
    Layer& l = layer();
    HWND h = w->handle;
    if (l.focus == h) l.focus = nullptr;
    if (l.active == h) l.active = nullptr;
    if (l.mouseCapture == h) l.mouseCapture = nullptr;
    killTimersOf(h);
    for (HWND c : w->children)
        if (Window* child = windowOf(c)) forget(child);
    if (w->isTopLevel()) {
        topLevels.erase(std::remove(topLevels.begin(), topLevels.end(), h), topLevels.end());
        instanceWindowDestroyed(w);
    } else if (Window* parent = windowOf(w->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), h), siblings.end());
    }
    {
        std::lock_guard lock(liveMutex);
        liveTokens.erase(tokenOf(h));
    }
    w->destroyed = true;
    auto it = windows.find(tokenOf(h));
    if (it != windows.end()) {
        // The object is moved and not freed, because a caller further up the stack may still hold
        // its pointer.
        graveyard.push_back(std::move(it->second));
        windows.erase(it);
    }
}
}  // namespace

// Gives null for a null handle and for a destroyed window, which is what the repeated lookups
// after messages rely on.
Window* windowOf(HWND handle) {
    if (!handle) return nullptr;
    auto it = windows.find(tokenOf(handle));
    return it == windows.end() ? nullptr : it->second.get();
}

Window* topLevelOf(Window* w) {
    while (w && !w->isTopLevel()) w = windowOf(w->parent);
    return w;
}

// Adds the origin of each parent: {5,5,15,15} inside a parent at (100,50) gives {105,55,115,65}.
// Owners are not followed, as a top-level rectangle is already in screen coordinates.
RECT screenRectOf(const Window* w) {
    RECT r = w->rect;
    for (Window* p = windowOf(w->parent); p; p = windowOf(p->parent)) {
        r.left += p->rect.left;
        r.right += p->rect.left;
        r.top += p->rect.top;
        r.bottom += p->rect.top;
    }
    return r;
}

// The client area is as large as the window itself, so window and client coordinates have the same
// origin.
RECT clientRectOf(const Window* w) {
    return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
}

// A child depends on its parents, and a top-level window that cannot be activated depends on its
// owner. The walk ends at the first activatable top-level window, after that window's own flag has
// been tested.
bool isEffectivelyEnabled(const Window* w) {
    for (const Window* cur = w; cur; cur = cur->isTopLevel() ? windowOf(cur->owner) : windowOf(cur->parent)) {
        if (!cur->enabled) return false;
        if (cur->isTopLevel() && cur->activatable)
            break;  // an owned dialog works while its owner is disabled
    }
    return true;
}

// Follows parents only: a hidden owner does not hide the windows it owns.
bool isShowing(const Window* w) {
    for (const Window* cur = w; cur; cur = windowOf(cur->parent))
        if (!cur->visible) return false;
    return true;
}

// A window counts as its own descendant. The focus checks need this, as the focus may be on the
// window itself or on something inside it.
bool isDescendant(HWND ancestor, HWND window) {
    for (Window* w = windowOf(window); w; w = windowOf(w->parent))
        if (w->handle == ancestor) return true;
    return false;
}

std::vector<HWND>& zOrder() {
    return topLevels;
}

// Replaces an entry of the same name, where RegisterClassW would refuse. The builtIn flag protects
// the class from UnregisterClassW and destroyAllWindows, and keeps its windows out of FindWindowW.
void registerBuiltInClass(const std::u16string& name, WNDPROC proc, Kind kind) {
    auto cls = std::make_shared<WindowClass>();
    cls->name = name;
    cls->proc = proc;
    cls->kind = kind;
    cls->builtIn = true;
    cls->background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    classes[lowerAscii(name)] = cls;
}

// Calls the procedure directly. It may destroy w, so callers that go on must look the handle up
// again.
LRESULT callProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = w->proc;
    return proc ? proc(w->handle, message, wParam, lParam)
                : DefWindowProcW(w->handle, message, wParam, lParam);
}

// The common path for creating windows, on the UI thread only. All checks that can refuse come
// before the window enters a table, so those failures leave nothing to undo. Later on, only the
// WM_CREATE handler can stop the creation.
HWND createWindow(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, RECT rect, HWND parent,
                  UINT_PTR id, LPVOID param, bool activatable) {
    Layer& l = layer();
    if (!onUiThread() || !l.started) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto cls = className ? classes.find(lowerAscii(toU16(className))) : classes.end();
    if (cls == classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Kind kind = cls->second->kind;
    bool control = kind == Kind::Static || kind == Kind::Edit || kind == Kind::ListBox ||
                   kind == Kind::Button || kind == Kind::UpDown;
    if (control && windowOf(parent)) style |= WS_CHILD;  // controls always live inside their parent
    bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = windowOf(parent);
    if (child && !parentWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Only top-level windows need a display of their own. With no backend set, the check is
    // passed.
    if (!child && l.backend && !l.backend->hasDisplay()) {
        SetLastError(ERROR_DEVICE_NOT_AVAILABLE);
        return nullptr;
    }
    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->handle = toHandle<HWND>(newToken());
    w->cls = cls->second;
    w->proc = cls->second->proc;
    w->kind = cls->second->kind;
    // Visibility is kept in its own field. The bit is applied at the very end through ShowWindow,
    // so WM_SHOWWINDOW comes after WM_CREATE.
    w->style = style & ~DWORD(WS_VISIBLE);
    w->exStyle = exStyle;
    w->text = toU16(title);
    w->rect = rect;
    // CreateWindowExW passes its menu argument as the id, and that is an id only for a child.
    w->controlId = child ? id : 0;
    w->enabled = (style & WS_DISABLED) == 0;
    w->activatable = activatable && !child;
    if (child) {
        w->parent = parent;
    } else if (parentWindow) {
        // If a control is named as parent, the top-level window around it becomes the owner, so
        // owner links lead to top-level windows only.
        w->owner = topLevelOf(parentWindow)->handle;
    }
    // Takes its size from w->rect, which must be set by now.
    surfaceFor(w);
    HWND handle = w->handle;
    windows[tokenOf(handle)] = std::move(owned);
    {
        std::lock_guard lock(liveMutex);
        liveTokens.insert(tokenOf(handle));
    }
    if (child)
        parentWindow->children.push_back(handle);
    else
        topLevels.push_back(handle);
    // The window is in all tables before WM_CREATE goes out, so that the handler can use its
    // handle and create children in it.
    CREATESTRUCTW cs{param,
                     layerInstance(),
                     nullptr,
                     parent,
                     int(rect.bottom - rect.top),
                     int(rect.right - rect.left),
                     int(rect.top),
                     int(rect.left),
                     LONG(style),
                     title,
                     className,
                     exStyle};
    if (callProc(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        // The error is set after the destruction, so that handlers running meanwhile cannot
        // overwrite it.
        DestroyWindow(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The handler may have destroyed the window without returning -1.
    if (!windowOf(handle)) return nullptr;
    if (!child && !cls->second->builtIn) instanceWindowCreated(windowOf(handle));
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return handle;
}

// Makes a window the active one. Unknown windows, those that cannot be activated and the one
// already active are ignored. The new state is stored before any message goes out, so handlers see
// it and a nested activation can be noticed.
void activate(HWND window, int how) {
    Layer& l = layer();
    Window* w = windowOf(window);
    if (!w || !w->activatable || l.active == window) return;
    HWND old = l.active;
    l.active = window;
    l.screenDirty = true;
    if (l.desktopFocused && windowOf(old))
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(window));
    // The old window's handler may have destroyed the new one or activated another. The nested
    // call has then done the rest, and going on would announce a window that is no longer active.
    if (!windowOf(window) || l.active != window) return;
    // With the desktop's focus, the default handling of WM_ACTIVATE sets the keyboard focus.
    // Without it no WM_ACTIVATE is sent, so the focus is set here unless it is already inside the
    // window.
    if (l.desktopFocused)
        SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WORD(how), 0), reinterpret_cast<LPARAM>(old));
    else if (!isDescendant(window, l.focus))
        SetFocus(window);
}

// Marks the part of each other visible top-level window that lies under a screen rectangle. Its
// position in topLevels plays no part, so windows above are marked too. The overlap is moved into
// the window's own coordinates first.
void invalidateBeneath(const RECT& screenRect, HWND except) {
    for (HWND h : topLevels) {
        Window* w = windowOf(h);
        if (!w || h == except || !w->visible) continue;
        RECT overlap = intersect(screenRect, w->rect);
        if (isEmpty(overlap)) continue;
        RECT local{overlap.left - w->rect.left, overlap.top - w->rect.top, overlap.right - w->rect.left,
                   overlap.bottom - w->rect.top};
        invalidate(w, &local, false);
    }
    layer().screenDirty = true;
}

void collectGarbage() {
    // At depth 0 no handler is running that could still hold a pointer to a destroyed window.
    if (layer().dispatchDepth == 0) graveyard.clear();
}

// Clears the graveyard without looking at the dispatch depth, so no caller up the stack may still
// use a Window pointer. Built-in classes stay registered, and windows can be created from them
// again.
void destroyAllWindows() {
    while (!topLevels.empty()) {
        HWND h = topLevels.back();
        // A successful call removes the window from topLevels itself. Popping after a failure
        // makes sure that the loop ends.
        if (!DestroyWindow(h)) topLevels.pop_back();
    }
    windows.clear();
    graveyard.clear();
    for (auto it = classes.begin(); it != classes.end();)
        it = it->second->builtIn ? std::next(it) : classes.erase(it);
    std::lock_guard lock(liveMutex);
    liveTokens.clear();
}

void invalidateWindow(Window* w, const RECT* rect, bool erase) {
    invalidate(w, rect, erase);
}

}  // namespace hh

using namespace hh;

// Names that differ only in ASCII case count as the same class. The returned atom is not stored:
// it tells the caller of success, while lookups go by name.
ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto key = lowerAscii(toU16(wc->lpszClassName));
    if (classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = toU16(wc->lpszClassName);
    cls->proc = wc->lpfnWndProc;
    cls->style = wc->style;
    cls->background = wc->hbrBackground;
    cls->icon = wc->hIcon;
    classes[key] = cls;
    return nextAtom++;
}

// Windows of the class keep working, since they hold their own reference to it.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    if (!className) return FALSE;
    auto it = classes.find(lowerAscii(toU16(className)));
    if (it == classes.end() || it->second->builtIn) return FALSE;
    classes.erase(it);
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE, LPVOID param) {
    bool child = (style & WS_CHILD) != 0;
    if (!child) {
        // The default in x decides for y as well, and the default in width decides for height; y
        // and height are then ignored.
        if (x == CW_USEDEFAULT) x = WorkArea.left, y = WorkArea.top;
        if (width == CW_USEDEFAULT) {
            // Needs the final x: a window placed at x = 100 gets WorkArea.right - 100 and so ends
            // at the edge of the work area.
            width = WorkArea.right - x;
            height = WorkArea.bottom - y;
        }
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    // Negative sizes become 0, so right is not left of left, nor bottom above top.
    RECT r{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    return createWindow(exStyle, className, windowName, style, r, parent, reinterpret_cast<UINT_PTR>(menu),
                        param);
}

// Destroys owned windows, hides this one, passes on activation and focus, sends the destroy
// messages and only then removes it from the tables. Handlers run in between and may destroy the
// same window; that counts as success, hence the lookups that return TRUE.
BOOL DestroyWindow(HWND window) {
    Window* w = windowOf(window);
    if (!w || !onUiThread()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Owned windows go first, as on the device.
    if (w->isTopLevel()) {
        // Each nested call removes entries from topLevels, so the loop walks over a copy.
        auto snapshot = topLevels;
        for (HWND h : snapshot)
            if (Window* o = windowOf(h); o && o->owner == window) DestroyWindow(h);
    }
    if (!(w = windowOf(window))) return TRUE;
    Layer& l = layer();
    // Done while the rectangle and the parent are still known, so that whatever lay beneath is
    // repainted.
    if (w->visible) {
        RECT s = screenRectOf(w);
        w->visible = false;
        if (w->isTopLevel())
            invalidateBeneath(s, window);
        else if (Window* p = windowOf(w->parent)) {
            RECT local{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
            invalidate(p, &local, true);
        }
    }
    if (l.active == window) {
        // The window is still in the table here, so activate can tell it that it is becoming
        // inactive.
        HWND next = nextActiveAfter(w);
        if (next)
            activate(next, WA_ACTIVE);
        else {
            // With no successor, activate has nothing to work on, so the window gets its message
            // here.
            SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
            l.active = nullptr;
        }
    }
    // The focus is dropped without WM_KILLFOCUS. This covers a focused control inside the window
    // as well.
    if (isDescendant(window, l.focus)) l.focus = nullptr;
    if (!(w = windowOf(window))) return TRUE;
    sendDestroy(w);
    // A handler may already have destroyed the window in a nested call, and then there is nothing
    // left to remove.
    if ((w = windowOf(window))) forget(w);
    l.screenDirty = true;
    return TRUE;
}

// Returns whether the window was visible before, as its own flag says. Minimizing is treated as
// hiding. Showing a visible window sends no WM_SHOWWINDOW, but may still activate it.
BOOL ShowWindow(HWND window, int showCommand) {
    Window* w = windowOf(window);
    if (!w) return FALSE;
    bool wasVisible = w->visible;
    Layer& l = layer();
    if (showCommand == SW_HIDE || showCommand == SW_MINIMIZE) {
        if (!wasVisible) return FALSE;
        // Sent before the flag changes, so the handler still sees the old state.
        callProc(w, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = windowOf(window))) return TRUE;
        w->visible = false;
        RECT s = screenRectOf(w);
        if (w->isTopLevel()) {
            invalidateBeneath(s, window);
            if (l.active == window) activate(nextActiveAfter(w), WA_ACTIVE);
        } else if (Window* p = windowOf(w->parent)) {
            invalidate(p, &w->rect, true);
        }
        if (isDescendant(window, l.focus)) l.focus = nullptr;
        l.screenDirty = true;
        return TRUE;
    }
    if (!wasVisible) {
        callProc(w, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = windowOf(window))) return FALSE;
        w->visible = true;
        // A window that appears is painted in full, whatever areas it gathered while hidden.
        invalidate(w, nullptr, true);
        l.screenDirty = true;
    }
    bool activateIt = showCommand != SW_SHOWNOACTIVATE && showCommand != SW_SHOWNA;
    // A disabled window is shown but not activated, for instance an owner whose dialog is open.
    if (w->isTopLevel() && w->activatable && activateIt && isEffectivelyEnabled(w))
        activate(window, WA_ACTIVE);
    return wasVisible ? TRUE : FALSE;
}

// Paints at once what is pending, the parent before its children, because they lie on top of it. A
// hidden window keeps its area for later.
BOOL UpdateWindow(HWND window) {
    Window* w = windowOf(window);
    if (!w) return FALSE;
    if (w->updatePending && w->visible) SendMessageW(window, WM_PAINT, 0, 0);
    if ((w = windowOf(window))) {
        // A copy, because paint handlers may create or destroy children.
        auto children = w->children;
        for (HWND c : children) UpdateWindow(c);
    }
    return TRUE;
}

BOOL IsWindow(HWND window) {
    if (!window) return FALSE;
    std::lock_guard lock(liveMutex);
    return liveTokens.count(tokenOf(window)) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    Window* w = windowOf(window);
    return w && isShowing(w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = windowOf(window);
    if (!w) return FALSE;
    bool wasDisabled = !w->enabled;
    // As on the device, the window is not repainted: its pixels stay. A window whose look
    // depends on the state repaints itself on WM_ENABLE (the edit control does).
    if (w->enabled != bool(enable)) {
        w->enabled = enable;
        callProc(w, WM_ENABLE, enable, 0);
        // The focus must not stay inside a disabled window. It is cleared without WM_KILLFOCUS.
        if (!enable && isDescendant(window, layer().focus)) layer().focus = nullptr;
    }
    return wasDisabled ? TRUE : FALSE;
}

// Looks at the window's own flag only; isEffectivelyEnabled also takes parents and owners into
// account.
BOOL IsWindowEnabled(HWND window) {
    Window* w = windowOf(window);
    return w && w->enabled ? TRUE : FALSE;
}

// For a top-level window this is the owner, which may be null.
HWND GetParent(HWND window) {
    Window* w = windowOf(window);
    if (!w) return nullptr;
    return w->isTopLevel() ? w->owner : w->parent;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    return windowOf(window) ? BOOL(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)))
                            : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount) {
    if (!windowOf(window)) return 0;
    // A negative count would turn into a huge unsigned value in WPARAM, so it becomes 0, for which
    // copyOut writes nothing.
    return int(
        SendMessageW(window, WM_GETTEXT, WPARAM(std::max(maxCount, 0)), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window) {
    return int(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    Window* w = windowOf(window);
    if (!w || !rect) return FALSE;
    *rect = clientRectOf(w);
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    Window* w = windowOf(window);
    if (!w || !rect) return FALSE;
    *rect = screenRectOf(w);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    Window* w = windowOf(window);
    if (!w) return FALSE;
    // Taken before the rectangle changes, so that the area the window leaves can be repainted.
    RECT oldScreen = screenRectOf(w);
    bool resized = (w->rect.right - w->rect.left) != width || (w->rect.bottom - w->rect.top) != height;
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    if (resized && w->isTopLevel()) surfaceFor(w);
    if (w->visible) {
        if (w->isTopLevel())
            invalidateBeneath(oldScreen, window);
        else if (Window* p = windowOf(w->parent))
            invalidate(p, nullptr, true);
        // A resized top-level window has a new surface without its old picture, so it is repainted
        // even if the caller asked for no repaint.
        if (repaint || resized) invalidate(w, nullptr, true);
    }
    // Sent after a plain move too, so a handler cannot conclude from it that the size has changed.
    callProc(w, WM_SIZE, 0, MAKELPARAM(WORD(std::max(width, 0)), WORD(std::max(height, 0))));
    layer().screenDirty = true;
    return TRUE;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    Window* w = windowOf(window);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE:
            // The stored style lacks WS_VISIBLE, so the bit comes from the visible field.
            return LONG_PTR(w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED));
        case GWL_EXSTYLE:
            return w->exStyle;
        case GWL_ID:
            return LONG_PTR(w->controlId);
        case GWL_USERDATA:
            return w->userData;
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        default:
            // For dialogs, indexes from 0 up belong to dialogLong: a null pointer reads the value,
            // any other pointer supplies a new one.
            if (w->kind == Kind::Dialog && index >= 0) {
                return dialogLong(w, index, nullptr);
            }
            return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    Window* w = windowOf(window);
    if (!w) return 0;
    // Read before the change, because the old value is the result.
    LONG_PTR old = GetWindowLongPtrW(window, index);
    switch (index) {
        case GWL_STYLE:
            // These two bits cannot be changed here. ShowWindow and EnableWindow change the states
            // and send the messages that go with them.
            w->style = DWORD(value) & ~DWORD(WS_VISIBLE | WS_DISABLED);
            break;
        case GWL_EXSTYLE:
            w->exStyle = DWORD(value);
            break;
        case GWL_ID:
            w->controlId = UINT_PTR(value);
            break;
        case GWL_USERDATA:
            w->userData = value;
            break;
        case GWL_WNDPROC:
            w->proc = reinterpret_cast<WNDPROC>(value);
            break;
        default:
            if (w->kind == Kind::Dialog && index >= 0) {
                dialogLong(w, index, &value);
            }
            break;
    }
    return old;
}

LONG GetWindowLongW(HWND window, int index) {
    return LONG(GetWindowLongPtrW(window, index));
}
LONG SetWindowLongW(HWND window, int index, LONG value) {
    return LONG(SetWindowLongPtrW(window, index, value));
}

// Moves the keyboard focus, activating the top-level window around it first if needed. Null clears
// the focus. The new focus is stored before the messages go out, so handlers that ask for it see
// the new window.
HWND SetFocus(HWND window) {
    Layer& l = layer();
    HWND old = l.focus;
    if (window == old) return old;
    Window* w = windowOf(window);
    // A destroyed or disabled window is refused, and the focus stays where it was.
    if (window && (!w || !isEffectivelyEnabled(w))) return nullptr;
    if (w) {
        Window* top = topLevelOf(w);
        if (top->activatable && top->handle != l.active) activate(top->handle, WA_ACTIVE);
        // Activation may already have set the focus through WM_ACTIVATE. Going on would send the
        // focus messages twice.
        if (l.focus == window) return old;
    }
    l.focus = window;
    if (windowOf(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // The WM_KILLFOCUS handler may have destroyed the window or moved the focus on. WM_SETFOCUS
    // would then go to a window without the focus.
    if (windowOf(window) && l.focus == window) {
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        if (Window* top = topLevelOf(windowOf(window)); top && top->kind == Kind::Dialog)
            dialogFocusChanged(top->handle, window);
    }
    return windowOf(old) ? old : nullptr;
}

// A stored handle whose window is gone is reported as null.
HWND GetFocus() {
    return windowOf(layer().focus) ? layer().focus : nullptr;
}
HWND GetActiveWindow() {
    return windowOf(layer().active) ? layer().active : nullptr;
}
HWND GetForegroundWindow() {
    return GetActiveWindow();
}

HWND SetActiveWindow(HWND window) {
    HWND old = GetActiveWindow();
    activate(window, WA_ACTIVE);
    return old;
}

// Searches the windows here first and then asks findRemoteWindow, which needs a class name. Class
// names match without regard to ASCII case, titles only exactly. A null argument matches anything.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    std::u16string cls = lowerAscii(toU16(className));
    for (HWND h : topLevels) {
        Window* w = windowOf(h);
        if (!w || w->cls->builtIn) continue;
        if (className && lowerAscii(w->cls->name) != cls) continue;
        if (windowName && w->text != windowName) continue;
        return h;
    }
    if (!className) return nullptr;
    return findRemoteWindow(toU16(className), windowName);
}

BOOL SetForegroundWindow(HWND window) {
    HWND plain = toHandle<HWND>(tokenOf(window));
    if (Window* w = windowOf(plain)) {
        Window* top = topLevelOf(w);
        // The most recent enabled window it owns (an open dialog) comes to the front with it.
        HWND target = top->handle;
        // Runs from the end, so the last matching window in topLevels wins. Only windows owned
        // directly are considered, not those owned by a dialog in turn.
        for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it)
            if (Window* o = windowOf(*it); o && o->owner == top->handle && o->visible && o->activatable) {
                target = o->handle;
                break;
            }
        if (layer().backend) layer().backend->raise();
        activate(target, WA_ACTIVE);
        return TRUE;
    }
    return raiseRemoteWindow(plain) ? TRUE : FALSE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    // Other threads must not touch the window tables, so the request is posted as a message. It
    // carries the window and the erase flag but not the rectangle. Null is refused here, since
    // IsWindow rejects it.
    if (!onUiThread()) {
        if (!IsWindow(window)) return FALSE;
        MSG m{};
        m.hwnd = window;
        m.message = 0xC100;
        m.wParam = WPARAM(erase);
        postInternal(m);
        return TRUE;
    }
    // Null means all top-level windows; their children follow through the recursion in invalidate.
    if (!window) {
        for (HWND h : topLevels)
            if (Window* w = windowOf(h)) invalidate(w, nullptr, erase);
        return TRUE;
    }
    Window* w = windowOf(window);
    if (!w) return FALSE;
    invalidate(w, rect, erase);
    return TRUE;
}

// Clears the whole pending area or nothing. With {0,0,50,50} pending, {0,0,50,20} changes nothing,
// as a rest would remain. Children keep their own areas.
BOOL ValidateRect(HWND window, const RECT* rect) {
    Window* w = windowOf(window);
    if (!w) return FALSE;
    if (!rect || (rect->left <= w->update.left && rect->top <= w->update.top &&
                  rect->right >= w->update.right && rect->bottom >= w->update.bottom)) {
        w->updatePending = false;
        w->erasePending = false;
        w->update = RECT{0, 0, 0, 0};
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
    Window* w = windowOf(window);
    if (!w) return FALSE;
    // The rectangle is optional: with null, the result just tells whether anything is pending.
    if (rect) *rect = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    return w->updatePending ? TRUE : FALSE;
}

// The default behaviour, reached from window procedures or, through callProc, by windows without
// one. Text and font are stored here, so a procedure that handles those messages itself must keep
// them itself.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(window);
    if (!w) return 0;
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(window, &ps);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            HBRUSH brush = w->cls->background;
            // Returning 0 says that the background was not erased.
            if (!brush) return 0;
            RECT r = clientRectOf(w);
            FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
            return 1;
        }
        case WM_SETTEXT:
            // A null pointer is allowed and empties the text.
            w->text = toU16(reinterpret_cast<LPCWSTR>(lParam));
            if (w->isTopLevel()) {
                layer().screenDirty = true;
                instanceTitleChanged(w);
            }
            return TRUE;
        case WM_GETTEXT:
            return copyOut(w->text, reinterpret_cast<LPWSTR>(lParam), int(wParam));
        case WM_GETTEXTLENGTH:
            return LRESULT(w->text.size());
        case WM_SETFONT:
            w->font = reinterpret_cast<HFONT>(wParam);
            // Here lParam is the flag that asks for a redraw.
            if (lParam) invalidate(w, nullptr, true);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(w->font);
        case WM_ACTIVATE:
            // If a control inside already has the focus, it keeps it. Without this test each
            // activation would pull the focus from the control to the window itself.
            if (LOWORD(wParam) != WA_INACTIVE && !isDescendant(window, layer().focus)) SetFocus(window);
            return 0;
        default:
            return 0;
    }
}
