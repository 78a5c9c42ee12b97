// The dialog controls: static text, edit boxes, list boxes, buttons (check boxes and push
// buttons) and the up-down control, which turns a list box into a spinner.
#include <algorithm>
#include <string>

#include "gdi_internal.h"

namespace hh {

namespace {

// The edit box keeps its own copy of the text. Window::text only seeds it at WM_CREATE; after that
// typing, WM_SETTEXT and WM_GETTEXT work on this copy. The caret is an index into it and must stay
// within 0..text.size().
struct EditState : WindowState {
    std::u16string text;
    size_t caret = 0;
    // The selection is all or nothing; there is no partial range.
    bool allSelected = false;
    // Pixels by which the text is shifted left. editPaint adjusts it so that the caret stays in
    // view.
    int scroll = 0;
    size_t limit = 30000;
};
// items and data run in parallel, so every insertion or removal must touch both at the same index.
// selected is -1 for none, otherwise a valid index.
struct ListState : WindowState {
    std::vector<std::u16string> items;
    std::vector<LPARAM> data;
    int selected = -1;
    // First row shown. listPaint settles it, and a tap is turned into an item using the value from
    // the last paint.
    int top = 0;
    // Set by attachBuddy when an up-down control adopts this list; the left and right keys are
    // then passed to that control.
    HWND upDown = nullptr;
};
struct ButtonState : WindowState {
    UINT check = BST_UNCHECKED;
};
// low may be greater than high, which reverses the direction of stepping. With a list box as
// buddy, steps ignore range and position and use the list's selection.
struct UpDownState : WindowState {
    HWND buddy = nullptr;
    int low = 0;
    int high = 100;
    int position = 0;
};

// Creates the state on first use, so no handler has to set it up. The cast is unchecked: T must be
// the type that belongs to the window's control class, which is why code reaching into a buddy
// tests its kind first.
template <class T>
T& stateOf(Window* w) {
    if (!w->state) w->state = std::make_unique<T>();
    return static_cast<T&>(*w->state);
}

// Falls back from the window's own font to the dialog font, then to a default description, so
// measuring and painting always resolve the same face for a window.
TextFace* controlFace(Window* w) {
    if (auto* f = gdiAs<FontObject>(w->font, ObjKind::Font)) return faceFor(f->font);
    if (auto* f = gdiAs<FontObject>(dialogFont(), ObjKind::Font)) return faceFor(f->font);
    return faceFor(LOGFONTW{});
}

bool focused(Window* w) {
    return layer().focus == w->handle;
}

// SendMessageW runs the parent's handler before it returns, and that handler may query the
// control. Callers therefore finish changing their state first and notify last.
void notifyParent(Window* w, WORD code) {
    if (w->parent)
        SendMessageW(w->parent, WM_COMMAND, MAKEWPARAM(WORD(w->controlId), code),
                     reinterpret_cast<LPARAM>(w->handle));
}

// Paints through a canvas of the window's paint device context.
template <class F>
void paintWith(Window* w, F&& draw) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w->handle, &ps);
    Canvas c = canvasOf(dcOf(hdc));
    // Without a valid canvas the drawing is skipped, but EndPaint still has to balance BeginPaint.
    if (c.valid()) draw(c, clientRectOf(w));
    EndPaint(w->handle, &ps);
}

// Draws four one-pixel strips inside r, whose right and bottom edges are exclusive.
void frameRect(Canvas& c, RECT r, uint32_t rgb) {
    fillRect(c, RECT{r.left, r.top, r.right, r.top + 1}, rgb);
    fillRect(c, RECT{r.left, r.bottom - 1, r.right, r.bottom}, rgb);
    fillRect(c, RECT{r.left, r.top, r.left + 1, r.bottom}, rgb);
    fillRect(c, RECT{r.right - 1, r.top, r.right, r.bottom}, rgb);
}

// Centres vertically only; the caller chooses x. With a 20-pixel rectangle and a 14-pixel face the
// text starts 3 pixels down. The clip is narrowed on a copy of the canvas, so the caller's canvas
// keeps its own clip.
void centredLine(Canvas& c, TextFace* face, RECT r, int x, const std::u16string& text, uint32_t fg,
                 uint32_t bk, bool opaque) {
    Canvas inner = c;
    inner.restrict(r);
    drawTextLine(inner, face, x, r.top + (r.bottom - r.top - faceHeight(face)) / 2, text, fg, bk, opaque);
}

// Default handling goes first so that the new text is in place before the repaint is requested.
// Static controls and buttons, which paint from Window::text, share this.
LRESULT commonText(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = DefWindowProcW(w->handle, message, wParam, lParam);
    if (message == WM_SETTEXT) invalidateWindow(w, nullptr, true);
    return r;
}

// ---- Static text.
LRESULT CALLBACK staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r = clientRectOf(w);
            FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            HGDIOBJ old = SelectObject(hdc, w->font ? w->font : dialogFont());
            // The low two bits of the style hold the alignment; values other than centre and right
            // are drawn to the left.
            UINT align = (w->style & 3) == SS_CENTER  ? DT_CENTER
                         : (w->style & 3) == SS_RIGHT ? DT_RIGHT
                                                      : DT_LEFT;
            DrawTextW(hdc, w->text.c_str(), int(w->text.size()), &r, align | DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(hdc, old);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return commonText(w, message, wParam, lParam);
    }
}

// ---- Edit boxes.
void editPaint(Window* w) {
    auto& e = stateOf<EditState>(w);
    TextFace* face = controlFace(w);
    paintWith(w, [&](Canvas& c, RECT r) {
        fillRect(c, r, White);
        frameRect(c, r, Frame);
        RECT inner{r.left + 2, r.top + 1, r.right - 2, r.bottom - 1};
        int innerWidth = std::max<int>(inner.right - inner.left, 1);
        int caretX = textWidth(face, e.text.substr(0, e.caret));
        // Scrolls just far enough to show the caret. With an inner width of 50, a caret at 70 and
        // no scroll, scroll becomes 21 and the caret lands on column 49, the last one. If it then
        // moves back to 10, the next line sets scroll to 10 and the caret is at column 0.
        if (caretX - e.scroll > innerWidth - 1) e.scroll = caretX - innerWidth + 1;
        if (caretX < e.scroll) e.scroll = caretX;
        // allSelected survives a loss of focus, but the highlight shows only while focused. Empty
        // text has nothing to highlight, so it shows the caret instead.
        bool selected = e.allSelected && focused(w) && !e.text.empty();
        uint32_t fg = w->enabled ? Black : Frame;
        centredLine(c, face, inner, inner.left - e.scroll, e.text, selected ? White : fg,
                    selected ? Highlight : White, true);
        if (focused(w) && !selected) {
            int x = inner.left + caretX - e.scroll;
            fillRect(c, RECT{x, inner.top + 1, x + 1, inner.bottom - 1}, Black);
        }
    });
}

// Filters typed characters only; text set through WM_SETTEXT does not pass through here.
bool editAccepts(Window* w, char16_t ch) {
    return !(w->style & ES_NUMBER) || (ch >= u'0' && ch <= u'9');
}

// Typing and deleting end here. WM_SETTEXT repaints by itself and sends no EN_CHANGE.
void editChanged(Window* w) {
    invalidateWindow(w, nullptr, false);
    notifyParent(w, EN_CHANGE);
}

void editChar(Window* w, char16_t ch) {
    auto& e = stateOf<EditState>(w);
    // Backspace arrives as character 8, while the Delete key comes through editKey.
    if (ch == 8) {
        if (e.allSelected) {
            e.text.clear();
            e.caret = 0;
        } else if (e.caret > 0) {
            // The caret moves back first and then the character now under it goes: "abc" with the
            // caret at 2 becomes "ac" with the caret at 1.
            e.text.erase(--e.caret, 1);
        }
        e.allSelected = false;
        editChanged(w);
        return;
    }
    // Other control characters, such as Tab, Enter and Escape, are dropped without a beep.
    if (ch < 32) return;
    // Tested before the selection is replaced, so a refused character leaves the selected text
    // intact.
    if (!editAccepts(w, ch)) {
        MessageBeep(0);
        return;
    }
    if (e.allSelected) {
        e.text.clear();
        e.caret = 0;
        e.allSelected = false;
    }
    if (e.text.size() >= e.limit) return;
    std::u16string next = e.text;
    next.insert(e.caret, 1, ch);
    // Without ES_AUTOHSCROLL the text may not outgrow the box, so the insertion is tried on a copy
    // and measured first. The 4 pixels are the two-pixel margins editPaint leaves left and right:
    // a box 60 wide takes 56 pixels of text.
    if (!(w->style & ES_AUTOHSCROLL) && textWidth(controlFace(w), next) > w->rect.right - w->rect.left - 4) {
        MessageBeep(0);
        return;
    }
    e.text = next;
    ++e.caret;
    editChanged(w);
}

void editKey(Window* w, UINT key) {
    auto& e = stateOf<EditState>(w);
    switch (key) {
        // With everything selected, an arrow key only collapses the selection: Left goes to the
        // start, Right to the end. Otherwise it moves by one character and stops at the ends.
        case VK_LEFT:
            if (e.allSelected)
                e.caret = 0;
            else if (e.caret > 0)
                --e.caret;
            break;
        case VK_RIGHT:
            if (e.allSelected)
                e.caret = e.text.size();
            else if (e.caret < e.text.size())
                ++e.caret;
            break;
        case VK_HOME:
            e.caret = 0;
            break;
        case VK_END:
            e.caret = e.text.size();
            break;
        case VK_DELETE:
            if (e.allSelected)
                e.text.clear(), e.caret = 0;
            else if (e.caret < e.text.size())
                e.text.erase(e.caret, 1);
            e.allSelected = false;
            // editChanged already repaints, so Delete returns here instead of falling through to
            // the plain caret repaint.
            editChanged(w);
            return;
        // Keys not handled here return before the selection is cleared.
        default:
            return;
    }
    e.allSelected = false;
    invalidateWindow(w, nullptr, false);
}

LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    auto& e = stateOf<EditState>(w);
    switch (message) {
        case WM_CREATE:
            e.text = w->text;
            e.caret = e.text.size();
            return 0;
        case WM_PAINT:
            editPaint(w);
            return 0;
        case WM_CHAR:
            editChar(w, char16_t(wParam));
            return 0;
        case WM_KEYDOWN:
            editKey(w, UINT(wParam));
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:  // a disabled edit shows its text greyed
            invalidateWindow(w, nullptr, false);
            return 0;
        // A tap drops the selection and puts the caret after the last character, wherever in the
        // box it lands.
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            e.allSelected = false;
            e.caret = e.text.size();
            invalidateWindow(w, nullptr, false);
            return 0;
        case WM_SETTEXT:
            e.text = toU16(reinterpret_cast<LPCWSTR>(lParam));
            // The limit also cuts text set by the program. The caret and scroll are reset
            // afterwards because their old values may lie beyond the new text.
            if (e.text.size() > e.limit) e.text.resize(e.limit);
            e.caret = e.text.size();
            e.scroll = 0;
            invalidateWindow(w, nullptr, false);
            return TRUE;
        case WM_GETTEXT:
            return copyOut(e.text, reinterpret_cast<LPWSTR>(lParam), int(wParam));
        case WM_GETTEXTLENGTH:
            return LRESULT(e.text.size());
        // A negative end means the end of the text. For "hello", (0, -1) and (0, 5) select
        // everything with the caret at 5, while (0, 3) selects nothing and just places the caret
        // at 3.
        case EM_SETSEL: {
            auto start = LONG_PTR(wParam), end = LONG_PTR(lParam);
            e.allSelected = start == 0 && (end < 0 || size_t(end) >= e.text.size());
            e.caret = end < 0 ? e.text.size() : std::min(size_t(end), e.text.size());
            invalidateWindow(w, nullptr, false);
            return 0;
        }
        // Zero restores the default limit. Text already longer than a new limit is kept; only
        // further typing is refused.
        case EM_LIMITTEXT:
            e.limit = wParam ? size_t(wParam) : 30000;
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// ---- List boxes.
int rowHeight(Window* w) {
    // The two extra pixels leave one above and one below the text, since centredLine centres it in
    // the row.
    return faceHeight(controlFace(w)) + 2;
}

void listPaint(Window* w) {
    auto& l = stateOf<ListState>(w);
    TextFace* face = controlFace(w);
    paintWith(w, [&](Canvas& c, RECT r) {
        fillRect(c, r, White);
        frameRect(c, r, Frame);
        RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        int row = rowHeight(w);
        int rows = std::max<int>((inner.bottom - inner.top) / row, 1);
        // A list with room for one row, as in a spinner, shows the selected item, or the first one
        // when nothing is selected.
        if (rows == 1) l.top = std::max(l.selected, 0);
        if (l.selected >= 0 && l.selected < l.top) l.top = l.selected;
        // Scrolls by the least that shows the selection: with 4 rows, top 0 and item 6 selected,
        // top becomes 3 and items 3 to 6 are shown.
        if (l.selected >= l.top + rows) l.top = l.selected - rows + 1;
        for (int i = 0; i < rows && l.top + i < int(l.items.size()); ++i) {
            int index = l.top + i;
            RECT line{inner.left, inner.top + i * row, inner.right,
                      rows == 1 ? inner.bottom : std::min<LONG>(inner.top + (i + 1) * row, inner.bottom)};
            bool selected = index == l.selected;
            bool strong = selected && focused(w);
            // A selected row is highlighted with focus and grey-backed without it. A one-row list
            // without focus stays white, since its only row is its value.
            uint32_t bk = strong ? Highlight : selected && rows > 1 ? Face : White;
            fillRect(c, line, bk);
            centredLine(c, face, line, line.left + 2, l.items[size_t(index)], strong ? White : Black, bk,
                        false);
        }
    });
}

// Does nothing if the selection is unchanged, so no notification is repeated. Callers must pass -1
// or a valid index. notify is true for the user's own actions and false for messages that set the
// selection, and the parent hears of it only with LBS_NOTIFY.
void listSelect(Window* w, int index, bool notify) {
    auto& l = stateOf<ListState>(w);
    if (index == l.selected) return;
    l.selected = index;
    invalidateWindow(w, nullptr, false);
    if (notify && (w->style & LBS_NOTIFY)) notifyParent(w, LBN_SELCHANGE);
}

// The search starts after the given item and wraps round, so that item is tried last: with 5 items
// and start 3 the order is 4, 0, 1, 2, 3. A negative start begins at item 0. Letter case is
// ignored for ASCII, and without exact a matching beginning is enough.
int findItem(ListState& l, WPARAM start, LPCWSTR text, bool exact) {
    if (!text) return LB_ERR;
    std::u16string wanted = lowerAscii(toU16(text));
    int n = int(l.items.size());
    int first = int(LONG_PTR(start)) < 0 ? 0 : int(start) + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        std::u16string item = lowerAscii(l.items[size_t(i)]);
        if (exact ? item == wanted : item.compare(0, wanted.size(), wanted) == 0) return i;
    }
    return LB_ERR;
}

LRESULT CALLBACK listProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    auto& l = stateOf<ListState>(w);
    int count = int(l.items.size());
    switch (message) {
        case WM_PAINT:
            listPaint(w);
            return 0;
        case LB_ADDSTRING:
        case LB_INSERTSTRING: {
            std::u16string text = toU16(reinterpret_cast<LPCWSTR>(lParam));
            int at = count;
            // A negative index appends, and one past the end is cut back to the end.
            if (message == LB_INSERTSTRING && int(LONG_PTR(wParam)) >= 0) at = std::min(int(wParam), count);
            // upper_bound places the text after items that compare equal, so those keep their
            // order of arrival. It relies on the list already being in this case-insensitive
            // order.
            if (message == LB_ADDSTRING && (w->style & LBS_SORT))
                at = int(std::upper_bound(l.items.begin(), l.items.end(), text,
                                          [](auto& a, auto& b) { return lowerAscii(a) < lowerAscii(b); }) -
                         l.items.begin());
            l.items.insert(l.items.begin() + at, text);
            l.data.insert(l.data.begin() + at, 0);
            // Keeps the same item selected when one is inserted at or before it: selected 2
            // becomes 3 after an insertion at 1. With no selection, -1 is below any position and
            // stays.
            if (l.selected >= at) ++l.selected;
            invalidateWindow(w, nullptr, false);
            return at;
        }
        case LB_DELETESTRING: {
            int i = int(wParam);
            if (i < 0 || i >= count) return LB_ERR;
            l.items.erase(l.items.begin() + i);
            l.data.erase(l.data.begin() + i);
            // Deleting the selected item leaves none selected. Deleting an earlier one shifts the
            // index down so that it still names the same item.
            if (l.selected == i)
                l.selected = -1;
            else if (l.selected > i)
                --l.selected;
            invalidateWindow(w, nullptr, false);
            return count - 1;
        }
        case LB_RESETCONTENT:
            l.items.clear();
            l.data.clear();
            l.selected = -1;
            l.top = 0;
            invalidateWindow(w, nullptr, false);
            return 0;
        case LB_SETCURSEL: {
            int i = int(LONG_PTR(wParam));
            // An index of -1 is a valid request to clear the selection, yet it answers LB_ERR just
            // as an out-of-range index does.
            if (i < -1 || i >= count) {
                listSelect(w, -1, false);
                return LB_ERR;
            }
            listSelect(w, i, false);
            return i < 0 ? LB_ERR : i;
        }
        case LB_GETCURSEL:
            return l.selected;
        case LB_GETCOUNT:
            return count;
        // The message carries no buffer size, so the caller must provide room for LB_GETTEXTLEN
        // characters plus the terminating zero.
        case LB_GETTEXT: {
            int i = int(wParam);
            if (i < 0 || i >= count || !lParam) return LB_ERR;
            const auto& item = l.items[size_t(i)];
            auto* out = reinterpret_cast<LPWSTR>(lParam);
            std::copy(item.begin(), item.end(), out);
            out[item.size()] = 0;
            return LRESULT(item.size());
        }
        case LB_GETTEXTLEN: {
            int i = int(wParam);
            return i < 0 || i >= count ? LB_ERR : LRESULT(l.items[size_t(i)].size());
        }
        case LB_GETITEMDATA: {
            int i = int(wParam);
            return i < 0 || i >= count ? LB_ERR : l.data[size_t(i)];
        }
        case LB_SETITEMDATA: {
            int i = int(wParam);
            if (i < 0 || i >= count) return LB_ERR;
            l.data[size_t(i)] = lParam;
            return LB_OKAY;
        }
        case LB_FINDSTRING:
            return findItem(l, wParam, reinterpret_cast<LPCWSTR>(lParam), false);
        case LB_FINDSTRINGEXACT:
            return findItem(l, wParam, reinterpret_cast<LPCWSTR>(lParam), true);
        // When nothing matches, the current selection stays as it is.
        case LB_SELECTSTRING: {
            int i = findItem(l, wParam, reinterpret_cast<LPCWSTR>(lParam), false);
            if (i != LB_ERR) listSelect(w, i, false);
            return i;
        }
        case WM_KEYDOWN:
            if (wParam == VK_LEFT || wParam == VK_RIGHT) {
                int delta = wParam == VK_RIGHT ? 1 : -1;
                // With an up-down control attached, the step goes through it so that keys and
                // arrow taps follow the same wrapping rule. Without one the selection stops at the
                // ends, and from no selection either key picks item 0.
                if (Window* spinner = windowOf(l.upDown)) {
                    SendMessageW(spinner->handle, WM_USER + 0x7F, WPARAM(delta), 0);
                } else if (count > 0) {
                    listSelect(w, std::clamp(l.selected + delta, 0, count - 1), true);
                }
            }
            return 0;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            // Must agree with listPaint on the number of rows; the 2 stands for its one-pixel
            // border at top and bottom.
            int rows = std::max<int>((w->rect.bottom - w->rect.top - 2) / rowHeight(w), 1);
            // In a one-row list a tap only takes focus. Otherwise the border is subtracted first:
            // with 15-pixel rows, y = 32 gives 31 / 15 = 2, the third visible row. A tap below the
            // last item fails the range test that follows.
            int i = rows == 1 ? l.selected : l.top + (int(SHORT(HIWORD(lParam))) - 1) / rowHeight(w);
            if (i >= 0 && i < count) listSelect(w, i, true);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            invalidateWindow(w, nullptr, false);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// ---- Buttons: check boxes and push buttons.
bool isCheckBox(Window* w) {
    DWORD type = w->style & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

// An automatic check box flips before the parent is told, so a BM_GETCHECK in its BN_CLICKED
// handler sees the new state. A plain BS_CHECKBOX is left for the program to change.
void buttonClick(Window* w) {
    if ((w->style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        auto& b = stateOf<ButtonState>(w);
        b.check = b.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        invalidateWindow(w, nullptr, false);
    }
    notifyParent(w, BN_CLICKED);
}

void buttonPaint(Window* w) {
    auto& b = stateOf<ButtonState>(w);
    TextFace* face = controlFace(w);
    paintWith(w, [&](Canvas& c, RECT r) {
        fillRect(c, r, White);
        if (isCheckBox(w)) {
            int top = (r.bottom - r.top - 11) / 2;
            RECT box{1, top, 12, top + 11};
            frameRect(c, box, Black);
            if (b.check == BST_CHECKED)
                for (int i = 0; i < 7; ++i) {
                    // The tick goes down for three columns, from top + 5 to top + 7, then up for
                    // four, from top + 6 to top + 3. Each step is two pixels tall, and all of it
                    // stays inside the box's frame.
                    int x = 3 + i, y = i < 3 ? top + 5 + i : top + 7 - (i - 2);
                    fillRect(c, RECT{x, y, x + 1, y + 2}, Black);
                }
            int width = textWidth(face, w->text);
            // Doubles as the focus frame, so it leaves a pixel before the text, which starts at
            // 16, and two after it, unless the window is too narrow.
            RECT label{15, r.top, std::min<LONG>(18 + width, r.right), r.bottom};
            centredLine(c, face, label, 16, w->text, Black, White, false);
            if (focused(w)) frameRect(c, label, Frame);
            return;
        }
        bool strong = focused(w);
        fillRect(c, r, strong ? Highlight : Face);
        frameRect(c, r, Black);
        if ((w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            frameRect(c, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, Black);
        int width = textWidth(face, w->text);
        centredLine(c, face, r, (r.right - width) / 2, w->text, strong ? White : Black, Face, false);
    });
}

LRESULT CALLBACK buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    auto& b = stateOf<ButtonState>(w);
    switch (message) {
        case WM_PAINT:
            buttonPaint(w);
            return 0;
        case BM_GETCHECK:
            return b.check;
        case BM_SETCHECK:
            // Anything but BST_CHECKED, the indeterminate state included, is stored as unchecked.
            // The parent is not notified.
            b.check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
            invalidateWindow(w, nullptr, false);
            return 0;
        case BM_CLICK:
            buttonClick(w);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) buttonClick(w);
            return 0;
        // Pressing only takes the focus; the click is counted on release.
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            return 0;
        case WM_LBUTTONUP: {
            // The SHORT casts keep the sign, so a release left of or above the button gives
            // negative coordinates and is rejected.
            int x = SHORT(LOWORD(lParam)), y = SHORT(HIWORD(lParam));
            RECT r = clientRectOf(w);
            if (x >= 0 && y >= 0 && x < r.right && y < r.bottom) buttonClick(w);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            invalidateWindow(w, nullptr, false);
            return 0;
        case WM_GETDLGCODE:
            if (isCheckBox(w)) return DLGC_BUTTON;
            return DLGC_BUTTON |
                   ((w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        default:
            return commonText(w, message, wParam, lParam);
    }
}

// ---- The up-down control.
void triangle(Canvas& c, RECT r, int direction) {  // 0 left, 1 right, 2 up, 3 down
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Four strips of 1, 3, 5 and 7 pixels form the triangle, starting at its tip. For left and up
    // the tip is at centre - 2 and the base at centre + 1; right and down mirror this.
    for (int i = 0; i < 4; ++i) {
        if (direction < 2) {
            int x = direction == 0 ? cx - 2 + i : cx + 1 - i;
            fillRect(c, RECT{x, cy - i, x + 1, cy + i + 1}, Black);
        } else {
            int y = direction == 2 ? cy - 2 + i : cy + 1 - i;
            fillRect(c, RECT{cx - i, y, cx + i + 1, y + 1}, Black);
        }
    }
}

void upDownPaint(Window* w) {
    bool horizontal = (w->style & UDS_HORZ) != 0;
    paintWith(w, [&](Canvas& c, RECT r) {
        RECT first = r, second = r;
        if (horizontal)
            first.right = second.left = (r.left + r.right) / 2;
        else
            first.bottom = second.top = (r.top + r.bottom) / 2;
        for (RECT half : {first, second}) {
            fillRect(c, half, Face);
            frameRect(c, half, Frame);
        }
        triangle(c, first, horizontal ? 0 : 2);
        triangle(c, second, horizontal ? 1 : 3);
    });
}

// Shared by taps on the arrows and by the arrow keys of a list box buddy.
void upDownStep(Window* w, int delta) {
    auto& u = stateOf<UpDownState>(w);
    Window* buddy = windowOf(u.buddy);
    bool wrap = (w->style & UDS_WRAP) != 0;
    if (buddy && buddy->kind == Kind::ListBox) {
        int count = int(SendMessageW(buddy->handle, LB_GETCOUNT, 0, 0));
        if (count <= 0) return;
        int next = int(SendMessageW(buddy->handle, LB_GETCURSEL, 0, 0)) + delta;
        // Adding count before the second remainder keeps the result from being negative: with 5
        // items, -1 wraps to 4 and 5 wraps to 0.
        next = wrap ? (next % count + count) % count : std::clamp(next, 0, count - 1);
        listSelect(buddy, next, true);
        return;
    }
    int span = u.high - u.low;
    // A positive delta moves towards high even when the range is reversed: from 50, a step of 1
    // gives 51 for 0..100 but 49 when low is 100 and high is 0.
    int next = u.position + (span >= 0 ? delta : -delta);
    int lo = std::min(u.low, u.high), hi = std::max(u.low, u.high);
    // Leaving one end lands on the opposite one when wrapping: in 0..100, a step up from 100 gives
    // 0. Without UDS_WRAP the value stays at the end.
    if (next < lo) next = wrap ? hi : lo;
    if (next > hi) next = wrap ? lo : hi;
    u.position = next;
    if (buddy && (w->style & UDS_SETBUDDYINT)) {
        std::string digits = std::to_string(next);
        SetWindowTextW(buddy->handle, std::u16string(digits.begin(), digits.end()).c_str());
    }
}

// Places the control beside its buddy and narrows the buddy to make room, as the platform does.
void attachBuddy(Window* w, HWND buddyHandle) {
    auto& u = stateOf<UpDownState>(w);
    Window* buddy = windowOf(buddyHandle);
    // The former list must forget this control, or its arrow keys would go on stepping it.
    if (Window* old = windowOf(u.buddy); old && old->kind == Kind::ListBox)
        stateOf<ListState>(old).upDown = nullptr;
    // Stored before the null check, so passing no window detaches the control.
    u.buddy = buddyHandle;
    if (!buddy) return;
    if (buddy->kind == Kind::ListBox) stateOf<ListState>(buddy).upDown = w->handle;
    // A copy, because the first MoveWindow changes the buddy's rectangle while the second still
    // needs the original edges.
    RECT b = buddy->rect;
    int height = b.bottom - b.top;
    int width = (w->style & UDS_HORZ) ? std::max(2 * height, 16) : std::max(height * 3 / 4, 10);
    // Leaves the buddy at least 8 pixels once it is 16 or more wide. A 100 by 20 buddy gives a
    // horizontal control 40 pixels and keeps 60; one 30 wide gives 22 and keeps 8. Without an
    // alignment style neither window is moved.
    width = std::min<int>(width, std::max<int>(b.right - b.left - 8, 8));
    if (w->style & UDS_ALIGNRIGHT) {
        MoveWindow(buddy->handle, b.left, b.top, b.right - b.left - width, height, TRUE);
        MoveWindow(w->handle, b.right - width, b.top, width, height, TRUE);
    } else if (w->style & UDS_ALIGNLEFT) {
        MoveWindow(buddy->handle, b.left + width, b.top, b.right - b.left - width, height, TRUE);
        MoveWindow(w->handle, b.left, b.top, width, height, TRUE);
    }
}

LRESULT CALLBACK upDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOf(hwnd);
    auto& u = stateOf<UpDownState>(w);
    switch (message) {
        case WM_PAINT:
            upDownPaint(w);
            return 0;
        case UDM_SETBUDDY: {
            HWND old = u.buddy;
            attachBuddy(w, reinterpret_cast<HWND>(wParam));
            return reinterpret_cast<LRESULT>(old);
        }
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(u.buddy);
        // The upper bound is in the low word and the lower bound in the high word, both signed
        // 16-bit. The position is not adjusted until the next step.
        case UDM_SETRANGE:
            u.high = SHORT(LOWORD(lParam));
            u.low = SHORT(HIWORD(lParam));
            return 0;
        case UDM_SETPOS: {
            int old = u.position;
            u.position = SHORT(LOWORD(lParam));
            return old;
        }
        case UDM_GETPOS:
            return u.position;
        case WM_USER + 0x7F:
            upDownStep(w, int(LONG_PTR(wParam)));
            return 0;  // a step from the buddy's arrow keys
        case WM_LBUTTONDOWN: {
            RECT r = clientRectOf(w);
            // Splits at the same midpoint as upDownPaint, with the middle pixel belonging to the
            // second half.
            bool second = (w->style & UDS_HORZ) ? SHORT(LOWORD(lParam)) >= r.right / 2
                                                : SHORT(HIWORD(lParam)) >= r.bottom / 2;
            // Focus goes to the buddy, not to this control, so the keyboard keeps working on the
            // value being changed.
            if (Window* buddy = windowOf(u.buddy)) SetFocus(buddy->handle);
            // Right and up increase the value. A vertical control beside a list box is the
            // exception below: its lower arrow moves on to the next item, since indexes grow
            // downwards.
            int delta = (w->style & UDS_HORZ) ? (second ? 1 : -1) : (second ? -1 : 1);
            if (Window* buddy = windowOf(u.buddy);
                buddy && buddy->kind == Kind::ListBox && !(w->style & UDS_HORZ))
                delta = second ? 1 : -1;
            upDownStep(w, delta);
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
}  // namespace

// The kind given here is what attachBuddy and upDownStep test before they treat a buddy as a list
// box, so it must match the state type its procedure uses.
void registerControlClasses() {
    registerBuiltInClass(u"STATIC", staticProc, Kind::Static);
    registerBuiltInClass(u"EDIT", editProc, Kind::Edit);
    registerBuiltInClass(u"LISTBOX", listProc, Kind::ListBox);
    registerBuiltInClass(u"BUTTON", buttonProc, Kind::Button);
    registerBuiltInClass(UPDOWN_CLASSW, upDownProc, Kind::UpDown);
}

}  // namespace hh

// Nothing to do: registerControlClasses registers the up-down class along with the other controls.
void InitCommonControls() {}
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) {
    return TRUE;
}
