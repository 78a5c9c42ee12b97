// The shell's menu bar at the bottom of the screen, its buttons and soft keys, the Back key
// override, and the pop-up menus it opens.
#include <algorithm>
#include <map>

#include "gdi_internal.h"

namespace hh {

namespace {
// Runs a menu bar as a window of its own that turns taps and soft keys into WM_COMMAND messages
// for the window that asked for it. SHCreateMenuBar builds the bar and its state from resources;
// routeHotKey turns key input into WM_HOTKEY messages, and menuBarProc passes soft keys and taps
// to pressButton. A drop-down button enters trackPopup, a nested modal loop over a stack of pop-up
// windows whose last entry is the deepest open level. Bar and pop-ups are created as not
// activatable, so the application's window stays active and routeHotKey can still find its bar.
constexpr int ItemHeight = 18;
// An item without text is a separator. Painting, sizing and hit testing add up these same two
// heights and have to agree.
constexpr int SeparatorHeight = 7;

// rect is in the bar's client coordinates and stays empty until layoutButtons runs. subMenu
// indexes the top items of the bar's menu and counts only with TBSTYLE_DROPDOWN.
struct Button {
    std::u16string text;
    WORD command;
    BYTE style;
    WORD subMenu;
    RECT rect;
};

// parent receives the commands and need not be the top-level window that owns the bar. menu is
// destroyed along with the bar, and pressed is the button whose pop-up is open, or -1.
struct MenuBarState : WindowState {
    HWND parent = nullptr;
    std::vector<Button> buttons;
    HMENU menu = nullptr;
    std::map<UINT, std::pair<WORD, WORD>> overrides;  // key -> (mask, value)
    int pressed = -1;
};

// items points to resource entries that this state does not own.
struct PopupState : WindowState {
    const handheld::MenuItemResource* items = nullptr;
    size_t count = 0;
    int highlight = -1;
};

// Checks the kind before the cast, so the handle of a destroyed bar or of another kind of window
// gives null. pressButton relies on this after its modal loop.
MenuBarState* menuBarState(HWND h) {
    Window* w = windowOf(h);
    return w && w->kind == Kind::MenuBar && w->state ? static_cast<MenuBarState*>(w->state.get()) : nullptr;
}

// The same face measures and draws: the widths from layoutButtons and openLevel fit only while
// painting uses it too.
TextFace* menuFace() {
    LOGFONTW lf{};
    lf.lfHeight = 13;
    return faceFor(lf);
}

// EndPaint is reached even without a valid canvas, because every BeginPaint needs its match.
template <class F>
void paintWith(HWND h, F&& draw) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    Canvas c = canvasOf(dcOf(hdc));
    if (c.valid()) draw(c, clientRectOf(windowOf(h)));
    EndPaint(h, &ps);
}

// Stacks rows 1, 3, 5 and 7 pixels wide. Pointing up, the tip is at cy - 2 and the base at cy + 1;
// pointing down, the same rows are filled in reverse.
void drawTriangle(Canvas& c, int cx, int cy, bool up, uint32_t rgb) {
    for (int i = 0; i < 4; ++i) {
        int y = up ? cy - 2 + i : cy + 1 - i;
        fillRect(c, RECT{cx - i, y, cx + i + 1, y + 1}, rgb);
    }
}

// Columns 7, 5, 3 and 1 pixels high, from left to right, around cy.
void drawRightArrow(Canvas& c, int cx, int cy, uint32_t rgb) {
    for (int i = 0; i < 4; ++i) fillRect(c, RECT{cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i}, rgb);
}

void layoutButtons(MenuBarState& m) {
    TextFace* face = menuFace();
    int x = 0;
    for (Button& b : m.buttons) {
        // The extra 8 pixels of a drop-down are the room for its triangle, which paintMenuBar
        // subtracts again when centring. A 30-pixel text gives 48 plain and 56 with the triangle;
        // short texts are raised to 44.
        int width = std::max(textWidth(face, b.text) + ((b.style & TBSTYLE_DROPDOWN) ? 26 : 18), 44);
        b.rect = RECT{x, 0, x + width, MenuBarHeight};
        x += width;
    }
}

LRESULT CALLBACK popupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    // openLevel attaches the state only after createWindow returns, so a pop-up can exist without
    // one.
    if (message != WM_PAINT || !w->state) return DefWindowProcW(hwnd, message, wParam, lParam);
    auto& p = static_cast<PopupState&>(*w->state);
    TextFace* face = menuFace();
    paintWith(hwnd, [&](Canvas& c, RECT r) {
        fillRect(c, r, White);
        int y = 1;
        for (size_t i = 0; i < p.count; ++i) {
            const auto& item = p.items[i];
            if (!item.text) {
                fillRect(c, RECT{4, y + 3, r.right - 4, y + 4}, Frame);
                y += SeparatorHeight;
                continue;
            }
            bool lit = int(i) == p.highlight;
            fillRect(c, RECT{1, y, r.right - 1, y + ItemHeight}, lit ? Highlight : White);
            // The copy clips a long text to its row and leaves c unrestricted for the arrow and
            // the rows below.
            Canvas inner = c;
            inner.restrict(RECT{1, y, r.right - 1, y + ItemHeight});
            drawTextLine(inner, face, 8, y + (ItemHeight - faceHeight(face)) / 2, item.text,
                         lit ? White : Black, White, false);
            if (item.items) drawRightArrow(c, r.right - 9, y + ItemHeight / 2, lit ? White : Black);
            y += ItemHeight;
        }
        fillRect(c, RECT{0, 0, r.right, 1}, Black);
        fillRect(c, RECT{0, r.bottom - 1, r.right, r.bottom}, Black);
        fillRect(c, RECT{0, 0, 1, r.bottom}, Black);
        fillRect(c, RECT{r.right - 1, 0, r.right, r.bottom}, Black);
    });
    return 0;
}

// One open level of a pop-up menu.
struct Level {
    // state belongs to the window, so it is valid only as long as the window is; closeLevelsFrom
    // drops both together.
    HWND window;
    PopupState* state;
};

// Starts at 1 to skip the border. For an item, a separator and an item, index 2 gives 1 + 18 + 7 =
// 26.
int itemTop(const PopupState& p, int index) {
    int y = 1;
    for (int i = 0; i < index; ++i) y += p.items[i].text ? ItemHeight : SeparatorHeight;
    return y;
}

// y counts from the pop-up's top edge. Borders and separators give -1, as does anything outside.
int itemAt(const PopupState& p, int y) {
    for (size_t i = 0; i < p.count; ++i) {
        int top = itemTop(p, int(i));
        int height = p.items[i].text ? ItemHeight : SeparatorHeight;
        if (y >= top && y < top + height) return p.items[i].text ? int(i) : -1;
    }
    return -1;
}

Level openLevel(HWND owner, const handheld::MenuItemResource* items, size_t count, int x, int y,
                bool alignBottom) {
    TextFace* face = menuFace();
    // The 2 is the top and bottom border; the 30 added to each text below covers its 8-pixel
    // indent and the arrow on the right.
    int width = 60, height = 2;
    for (size_t i = 0; i < count; ++i) {
        if (items[i].text) width = std::max(width, textWidth(face, items[i].text) + 30);
        height += items[i].text ? ItemHeight : SeparatorHeight;
    }
    width = std::min(width, ScreenWidth);
    int top = alignBottom ? y - height : y;
    // Three items make a height of 56, so a bottom-aligned menu at 294 starts at 238. For a menu
    // taller than the work area the inner max keeps the upper bound from falling below the lower
    // one, which std::clamp forbids, and the menu starts at the work area's top.
    top = std::clamp(top, int(WorkArea.top), std::max(int(WorkArea.top), int(WorkArea.bottom) - height));
    int left = std::clamp(x, 0, ScreenWidth - width);
    HWND popup = createWindow(0, u"#menu_popup", nullptr, WS_POPUP,
                              RECT{left, top, left + width, top + height}, owner, 0, nullptr, false);
    Window* w = windowOf(popup);
    auto state = std::make_unique<PopupState>();
    state->items = items;
    state->count = count;
    state->highlight = -1;
    // The highlight begins on the first item that is not a separator.
    for (size_t i = 0; i < count && state->highlight < 0; ++i)
        if (items[i].text) state->highlight = int(i);
    // Taken before the move, which leaves state empty.
    PopupState* raw = state.get();
    w->state = std::move(state);
    ShowWindow(popup, SW_SHOWNA);
    return Level{popup, raw};
}

// Closes the deepest level first and keeps the first "from" levels; 0 closes the whole menu.
void closeLevelsFrom(std::vector<Level>& levels, size_t from) {
    while (levels.size() > from) {
        DestroyWindow(levels.back().window);
        levels.pop_back();
    }
}

// Opens the submenu of the highlighted item in the deepest level, and does nothing if it has none.
void openChild(std::vector<Level>& levels, HWND owner) {
    Level& top = levels.back();
    const auto& item = top.state->items[top.state->highlight];
    if (!item.items) return;
    RECT r = windowOf(top.window)->rect;
    // One pixel higher than the item, since the child's first row starts 1 below its own top; the
    // two rows then line up.
    int y = r.top + itemTop(*top.state, top.state->highlight) - 1;
    TextFace* face = menuFace();
    // Repeats the width rule of openLevel, because the side has to be chosen before the window
    // exists. Change both together.
    int width = 60;
    for (size_t i = 0; i < item.itemCount; ++i)
        if (item.items[i].text) width = std::max(width, textWidth(face, item.items[i].text) + 30);
    // The child overlaps its parent by 2 pixels. With the parent at 150 to 230 and a width of 80,
    // 228 + 80 passes 240, so the child goes left to 72 and ends at 152.
    int x = r.right - 2 + width <= ScreenWidth ? r.right - 2 : r.left - width + 2;
    levels.push_back(openLevel(owner, item.items, item.itemCount, x, y, false));
}

void moveHighlight(Level& level, int delta) {
    PopupState& p = *level.state;
    int n = int(p.count);
    for (int step = 1; step <= n; ++step) {
        // The second remainder makes a negative one positive: from 0 upwards among 3 items, -1
        // becomes 2. If 2 is a separator, the next step gives 1. An empty menu never gets here, so
        // n is not zero.
        int i = ((p.highlight + delta * step) % n + n) % n;
        if (p.items[i].text) {
            p.highlight = i;
            break;
        }
    }
    invalidateWindow(windowOf(level.window), nullptr, false);
}

// Runs the pop-up menu of a drop-down button; returns the chosen command or 0.
WORD trackPopup(HWND bar, const handheld::MenuItemResource& root, int x) {
    std::vector<Level> levels;
    Window* barWindow = windowOf(bar);
    HWND owner = barWindow->owner;
    levels.push_back(openLevel(owner, root.items, root.itemCount, x, WorkArea.bottom, true));
    bool done = false;
    WORD chosen = 0;
    // Opening a child may grow levels and move its elements, so level must not be used after
    // openChild.
    auto choose = [&](Level& level) {
        const auto& item = level.state->items[level.state->highlight];
        if (item.items)
            openChild(levels, owner);
        else {
            chosen = WORD(item.id);
            done = true;
        }
    };
    // The hook answers true for the messages it keeps, so keys and taps do not reach the windows
    // below while the menu is open; others, such as WM_PAINT, go on. If the loop ends for another
    // reason than done, chosen is still 0.
    runModalLoop([&] { return done; },
                 [&](MSG& m) {
                     switch (m.message) {
                         case WM_KEYDOWN:
                             switch (m.wParam) {
                                 case VK_UP:
                                     moveHighlight(levels.back(), -1);
                                     break;
                                 case VK_DOWN:
                                     moveHighlight(levels.back(), 1);
                                     break;
                                 case VK_RIGHT:
                                     if (levels.back().state->items[levels.back().state->highlight].items)
                                         openChild(levels, owner);
                                     break;
                                 case VK_LEFT:
                                     if (levels.size() > 1) closeLevelsFrom(levels, levels.size() - 1);
                                     break;
                                 case VK_ESCAPE:
                                     // Back closes one level at a time, and the menu ends with the
                                     // last of them.
                                     closeLevelsFrom(levels, levels.size() - 1);
                                     done = levels.empty();
                                     break;
                                 case VK_RETURN:
                                     choose(levels.back());
                                     break;
                                 default:
                                     break;
                             }
                             return true;
                         case WM_KEYUP:
                         case WM_CHAR:
                         case WM_HOTKEY:
                             // The press of a soft key or an overridden key closes the whole menu
                             // without a command; its release is only swallowed.
                             if (m.message == WM_HOTKEY && !(LOWORD(m.lParam) & MOD_KEYUP)) done = true;
                             return true;
                         case WM_LBUTTONDOWN: {
                             Window* target = windowOf(m.hwnd);
                             RECT s = target ? screenRectOf(target) : RECT{};
                             // The position is relative to the window that was hit, so it is moved
                             // to screen coordinates to compare with every level. SHORT keeps
                             // negative values negative.
                             int px = s.left + SHORT(LOWORD(m.lParam)), py = s.top + SHORT(HIWORD(m.lParam));
                             // Deepest level first, since a child lies over the edge of its
                             // parent.
                             for (size_t k = levels.size(); k-- > 0;) {
                                 RECT r = windowOf(levels[k].window)->rect;
                                 if (px < r.left || px >= r.right || py < r.top || py >= r.bottom) continue;
                                 int index = itemAt(*levels[k].state, py - r.top);
                                 if (index < 0) return true;
                                 // Closing the deeper levels makes level k the last one, which is
                                 // where openChild looks for the highlighted item.
                                 closeLevelsFrom(levels, k + 1);
                                 levels[k].state->highlight = index;
                                 invalidateWindow(windowOf(levels[k].window), nullptr, false);
                                 choose(levels[k]);
                                 return true;
                             }
                             done = true;  // a tap outside the menu closes it
                             return true;
                         }
                         case WM_LBUTTONUP:
                             return true;
                         default:
                             return false;
                     }
                 });
    closeLevelsFrom(levels, 0);
    return chosen;
}

void pressButton(HWND bar, int index) {
    MenuBarState* m = menuBarState(bar);
    if (!m || index < 0 || index >= int(m->buttons.size())) return;
    // Copied, because the bar and its button list may be gone when the pop-up's loop returns.
    Button b = m->buttons[size_t(index)];
    HWND parent = m->parent;
    MenuObject* menu = menuOf(m->menu);
    // A drop-down button whose submenu cannot be found acts as a plain button and sends its own
    // command.
    bool dropDown =
        (b.style & TBSTYLE_DROPDOWN) && menu && b.subMenu < menu->count && menu->items[b.subMenu].items;
    if (!dropDown) {
        PostMessageW(parent, WM_COMMAND, MAKEWPARAM(b.command, 0), 0);
        return;
    }
    m->pressed = index;
    invalidateWindow(windowOf(bar), nullptr, false);
    WORD command = trackPopup(bar, menu->items[b.subMenu], b.rect.left);
    // Looked up again: messages handled during the pop-up may have destroyed the bar, and the old
    // pointer with it.
    if ((m = menuBarState(bar))) {
        m->pressed = -1;
        invalidateWindow(windowOf(bar), nullptr, false);
    }
    // 0 means the menu was closed without a choice. Posting lets this call finish before the
    // parent acts on the command.
    if (command) PostMessageW(parent, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void paintMenuBar(HWND hwnd) {
    MenuBarState* m = menuBarState(hwnd);
    TextFace* face = menuFace();
    paintWith(hwnd, [&](Canvas& c, RECT r) {
        fillRect(c, r, Face);
        fillRect(c, RECT{0, 0, r.right, 1}, Frame);
        // A bar without state yet still gets its background and top line.
        if (!m) return;
        for (size_t i = 0; i < m->buttons.size(); ++i) {
            const Button& b = m->buttons[i];
            bool lit = int(i) == m->pressed;
            RECT box{b.rect.left, 1, b.rect.right, r.bottom};
            fillRect(c, box, lit ? Highlight : Face);
            fillRect(c, RECT{box.right - 1, 4, box.right, r.bottom - 3}, Frame);
            bool drop = (b.style & TBSTYLE_DROPDOWN) != 0;
            int width = textWidth(face, b.text);
            // A text of 30 in a drop-down box 56 wide starts (56 - 30 - 8) / 2 = 9 pixels in, and
            // the triangle is centred 5 pixels past its end.
            int x = box.left + (box.right - box.left - width - (drop ? 8 : 0)) / 2;
            uint32_t fg = lit ? White : Black;
            drawTextLine(c, face, x, (MenuBarHeight - faceHeight(face)) / 2, b.text, fg, Face, false);
            if (drop) drawTriangle(c, x + width + 5, MenuBarHeight / 2, true, fg);
        }
    });
}

LRESULT CALLBACK menuBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MenuBarState* m = menuBarState(hwnd);
    switch (message) {
        case WM_PAINT:
            paintMenuBar(hwnd);
            return 0;
        case WM_HOTKEY:
            // The key is in the high word, as routeHotKey packs it. F1 is the first button and F2
            // the second; pressButton ignores the -1 of any other key, and also F2 on a bar with
            // one button.
            if (!(LOWORD(lParam) & MOD_KEYUP))
                pressButton(hwnd, HIWORD(lParam) == VK_F1 ? 0 : HIWORD(lParam) == VK_F2 ? 1 : -1);
            return 0;
        case WM_LBUTTONDOWN:
            if (m) {
                int x = SHORT(LOWORD(lParam));
                for (size_t i = 0; i < m->buttons.size(); ++i)
                    if (x >= m->buttons[i].rect.left && x < m->buttons[i].rect.right) {
                        pressButton(hwnd, int(i));
                        // Needed beyond saving time: pressButton can run a modal loop that
                        // destroys the bar, after which m must not be read.
                        break;
                    }
            }
            return 0;
        case SHCMBM_OVERRIDEKEY:
            if (!m) return FALSE;
            // The low word is the mask and the high word the value. A second override of the same
            // key replaces both words instead of merging them.
            m->overrides[UINT(wParam)] = {LOWORD(lParam), HIWORD(lParam)};
            return TRUE;
        case SHCMBM_GETMENU:
            return m ? reinterpret_cast<LRESULT>(m->menu) : 0;
        case WM_DESTROY:
            if (m) DestroyMenu(m->menu);
            // Clears the owner's link only while it still names this bar, so a different bar
            // recorded there is kept.
            if (Window* w = windowOf(hwnd); w && windowOf(w->owner) && windowOf(w->owner)->menuBar == hwnd)
                windowOf(w->owner)->menuBar = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
}  // namespace

// The names have to match those passed to createWindow in SHCreateMenuBar and openLevel.
void registerMenuClasses() {
    registerBuiltInClass(u"menu_worker", menuBarProc, Kind::MenuBar);
    registerBuiltInClass(u"#menu_popup", popupProc, Kind::PopupMenu);
}

// The stored handle is looked up first, so a bar that no longer exists gives null.
HWND menuBarFor(Window* topLevel) {
    if (!topLevel || !windowOf(topLevel->menuBar)) return nullptr;
    return topLevel->menuBar;
}

// Returns true when the key is taken and needs no ordinary key message. Without an active window
// that has a bar, no key is taken.
bool routeHotKey(const InputEvent& e, std::deque<MSG>& out) {
    Window* active = windowOf(layer().active);
    HWND bar = menuBarFor(active);
    MenuBarState* m = menuBarState(bar);
    if (!m) return false;
    bool down = e.kind == InputKind::KeyDown;
    UINT key = e.key & 0xFF;
    MSG msg{};
    msg.message = WM_HOTKEY;
    msg.wParam = key;
    msg.time = DWORD(now());
    if (key == VK_F1 || key == VK_F2) {
        // Only the press produces a message, but the release is taken as well.
        if (down) {
            msg.hwnd = bar;
            msg.lParam = MAKELPARAM(0, WORD(key));
            out.push_back(msg);
        }
        return true;
    }
    auto it = m->overrides.find(key);
    if (it == m->overrides.end()) return false;
    auto [mask, value] = it->second;
    // A flag counts only when it is set in both mask and value. With SHMBOF_NOTIFY alone the
    // parent gets WM_HOTKEY and the result is false; with SHMBOF_NODEFAULT too, the result is
    // true.
    if ((mask & SHMBOF_NOTIFY) && (value & SHMBOF_NOTIFY)) {
        msg.hwnd = m->parent;
        msg.lParam = MAKELPARAM(WORD(down ? 0 : MOD_KEYUP), WORD(key));
        out.push_back(msg);
    }
    return (mask & SHMBOF_NODEFAULT) && (value & SHMBOF_NODEFAULT);
}

}  // namespace hh

using namespace hh;

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (!info || info->cbSize < 36) return FALSE;
    // Cleared early, so the failures from here on leave a null handle in the structure.
    info->hwndMB = nullptr;
    Window* parent = windowOf(info->hwndParent);
    if (!parent) return FALSE;
    const handheld::MenuBarResource* resource = nullptr;
    if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
        // Looked up before anything is created, so an unknown resource leaves the current bar in
        // place.
        resource = findMenuBar(info->nToolBarId);
        if (!resource) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return FALSE;
        }
    }
    Window* top = topLevelOf(parent);
    RECT rect{0, ScreenHeight - MenuBarHeight, ScreenWidth, ScreenHeight};
    // Owned by the top-level window even if the caller passed a child; the state's parent keeps
    // the caller's own handle for the commands.
    HWND bar = createWindow(0, u"menu_worker", nullptr, WS_POPUP, rect, top->handle, 0, nullptr, false);
    Window* w = windowOf(bar);
    if (!w) return FALSE;
    auto state = std::make_unique<MenuBarState>();
    state->parent = info->hwndParent;
    if (resource) {
        if (const auto* menu = findMenu(resource->menuId))
            state->menu = makeMenu(menu->items.data(), menu->items.size());
        for (const auto& b : resource->buttons) {
            const auto* text = findString(b.stringId);
            state->buttons.push_back(
                Button{text ? toU16(text->text) : std::u16string(), b.command, b.style, b.subMenu, {}});
        }
    }
    // Runs once the button list is complete, since each position depends on the widths before it.
    layoutButtons(*state);
    w->state = std::move(state);
    // The old bar is found through top->menuBar, so it has to go before the new handle is stored
    // there.
    if (Window* old = windowOf(top->menuBar)) DestroyWindow(old->handle);
    top->menuBar = bar;
    if (!(info->dwFlags & SHCMBF_HIDDEN)) ShowWindow(bar, SW_SHOWNA);
    info->hwndMB = bar;
    return TRUE;
}
