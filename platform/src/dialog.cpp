// The dialog manager: dialogs made from templates, their modal loop, keyboard navigation between
// controls, and the dialog item helpers.
#include <algorithm>
#include <string>

#include "gdi_internal.h"

namespace hh {

namespace {
// Builds a dialog window and its controls from a template, then runs a nested message loop until
// the dialog is ended or destroyed. DialogBoxIndirectParamW creates the windows and hands them to
// runDialog, which passes input through IsDialogMessageW for keyboard navigation. Messages reach
// the caller's DLGPROC by way of dialogWindowProc, which supplies defaults for what that procedure
// declines. EndDialog only sets a flag in the DialogState attached to the window; runDialog sees
// it, reads the result and destroys the window. Handles are looked up again after calls into
// dialog code, because such code may destroy the windows.
constexpr int BaseX = 7;   // average character width of the 8-point dialog font
constexpr int BaseY = 13;  // its height

struct DialogState : WindowState {
    DLGPROC proc = nullptr;
    INT_PTR result = 0;
    // Set by EndDialog and polled by the modal loop; result counts only once this is true.
    bool ended = false;
    // The control that gets the focus back when the dialog is activated or focused again.
    HWND lastFocus = nullptr;
    LONG_PTR user = 0;
    // The value a procedure stores through DWL_MSGRESULT; it is cleared before each call of the
    // procedure.
    LONG_PTR messageResult = 0;
};

// Gives null for a dead handle, for a window of another kind, and for a dialog whose state is not
// attached yet, so the cast below only sees a DialogState.
DialogState* dialogState(HWND dialog) {
    Window* w = windowOf(dialog);
    if (!w || w->kind != Kind::Dialog || !w->state) return nullptr;
    return static_cast<DialogState*>(w->state.get());
}

// Looks at direct children only, in the order of the children list, which is therefore the tab
// order.
std::vector<HWND> tabStops(Window* dialog) {
    std::vector<HWND> list;
    for (HWND c : dialog->children) {
        Window* w = windowOf(c);
        if (w && w->visible && w->enabled && (w->style & WS_TABSTOP)) list.push_back(c);
    }
    return list;
}

void focusControl(HWND control) {
    SetFocus(control);
    // Selecting the whole text lets typing replace it. The handle is looked up after SetFocus,
    // since focus handlers may have destroyed the control.
    if (Window* w = windowOf(control); w && w->kind == Kind::Edit) SendMessageW(control, EM_SETSEL, 0, -1);
}

HWND firstTabStop(Window* dialog) {
    auto list = tabStops(dialog);
    return list.empty() ? nullptr : list.front();
}

void moveFocus(Window* dialog, int direction) {
    auto list = tabStops(dialog);
    if (list.empty()) return;
    auto it = std::find(list.begin(), list.end(), layer().focus);
    int n = int(list.size());
    // Adding n keeps the remainder from going negative: with three stops, going back from index 0
    // gives (0 - 1 + 3) % 3 = 2. When the focus is on none of the stops, forward starts at the
    // first and backward at the last.
    int index = it == list.end() ? (direction > 0 ? 0 : n - 1) : (int(it - list.begin()) + direction + n) % n;
    focusControl(list[size_t(index)]);
}

void pressDefault(Window* dialog) {
    Window* focus = windowOf(layer().focus);
    // The button types up to BS_DEFPUSHBUTTON are the plain and the default push button, so a
    // focused check box or radio button does not take Enter for itself.
    if (focus && focus->kind == Kind::Button && (focus->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
        SendMessageW(focus->handle, BM_CLICK, 0, 0);
        return;
    }
    for (HWND c : dialog->children) {
        Window* w = windowOf(c);
        if (w && w->kind == Kind::Button && (w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && w->enabled) {
            SendMessageW(dialog->handle, WM_COMMAND, MAKEWPARAM(WORD(w->controlId), BN_CLICKED),
                         reinterpret_cast<LPARAM>(c));
            return;
        }
    }
    // Without an enabled default button, Enter still reaches the procedure as IDOK.
    SendMessageW(dialog->handle, WM_COMMAND, IDOK, 0);
}

// Uses plain SetFocus for the remembered control, so an edit field keeps its selection; only the
// fallback to the first tab stop selects all text.
void restoreFocus(Window* w, DialogState& d) {
    if (windowOf(d.lastFocus) && isDescendant(w->handle, d.lastFocus))
        SetFocus(d.lastFocus);
    else if (HWND first = firstTabStop(w))
        focusControl(first);
}

LRESULT CALLBACK dialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* d = dialogState(hwnd);
    if (d && d->proc) {
        d->messageResult = 0;
        BOOL handled = d->proc(hwnd, message, wParam, lParam);
        // The procedure may have destroyed the dialog, so the state is fetched again before it is
        // touched.
        if (!(d = dialogState(hwnd))) return 0;
        // The raw answer goes back to runDialog, which uses it to decide whether to set the
        // initial focus; messageResult plays no part here.
        if (message == WM_INITDIALOG) return handled;
        // A handled message answers with the stored DWL_MSGRESULT value, or TRUE when that is
        // zero.
        if (handled) return d->messageResult ? d->messageResult : TRUE;
    }
    Window* w = windowOf(hwnd);
    if (!w) return 0;
    switch (message) {
        case WM_ERASEBKGND: {
            RECT r = clientRectOf(w);
            FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            return 1;
        }
        case WM_CLOSE:
            // Closing becomes a Cancel command, so the procedure decides whether the dialog ends.
            // It is posted, so it is handled after WM_CLOSE has returned.
            PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && d) restoreFocus(w, *d);
            return 0;
        case WM_SETFOCUS:
            if (d) restoreFocus(w, *d);
            return 0;
        case WM_INITDIALOG:
            return TRUE;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Converts dialog units, quarters of BaseX across and eighths of BaseY down, rounding to the
// nearest pixel. A width of 50 gives (50 * 7 + 2) / 4 = 88, and a height of 10 gives (10 * 13 + 4)
// / 8 = 16.
RECT toPixels(short x, short y, short cx, short cy) {
    int left = (x * BaseX + 2) / 4, top = (y * BaseY + 4) / 8;
    return RECT{left, top, left + (cx * BaseX + 2) / 4, top + (cy * BaseY + 4) / 8};
}
}  // namespace

int dialogBaseX() {
    return BaseX;
}
int dialogBaseY() {
    return BaseY;
}

HFONT dialogFont() {
    static HFONT font = nullptr;
    // One font serves all dialogs and their controls; it is made on first use and again if its
    // handle no longer resolves.
    if (!gdiObjectOf(font)) {
        LOGFONTW lf{};
        lf.lfHeight = 12;
        font = CreateFontIndirectW(&lf);
        gdiObjectOf(font)->stock = true;
    }
    return font;
}

void dialogFocusChanged(HWND dialog, HWND control) {
    if (DialogState* d = dialogState(dialog)) d->lastFocus = control;
}

// Reads a slot when newValue is null, otherwise replaces it; both return the earlier value. An
// index other than DWL_MSGRESULT or DWL_USER gives 0 and changes nothing.
LONG_PTR dialogLong(Window* w, int index, const LONG_PTR* newValue) {
    DialogState* d = dialogState(w->handle);
    if (!d) return 0;
    LONG_PTR* slot = index == DWL_MSGRESULT ? &d->messageResult : index == DWL_USER ? &d->user : nullptr;
    if (!slot) return 0;
    LONG_PTR old = *slot;
    if (newValue) *slot = *newValue;
    return old;
}

void registerDialogClass() {
    registerBuiltInClass(u"#32770", dialogWindowProc, Kind::Dialog);
}

HWND createDialogWindow(LPCWSTR title, DWORD style, RECT rect, HWND owner, DLGPROC proc) {
    // WS_VISIBLE is dropped so the dialog stays hidden until runDialog has sent WM_INITDIALOG, and
    // WS_CHILD gives way to WS_POPUP to make it a top-level window.
    HWND dialog = createWindow(0, u"#32770", title, (style & ~DWORD(WS_VISIBLE | WS_CHILD)) | WS_POPUP, rect,
                               owner, 0, nullptr);
    Window* w = windowOf(dialog);
    if (!w) return nullptr;
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    // The procedure is attached only after createWindow returns, so it does not see messages sent
    // during creation.
    w->state = std::move(state);
    w->font = dialogFont();
    return dialog;
}

INT_PTR runDialog(HWND dialog, HWND owner, LPARAM param, const std::function<bool(MSG&)>& hook) {
    Window* w = windowOf(dialog);
    if (!w) return -1;
    // Remembers whether this call disables the owner. An owner that was disabled already, say by
    // an outer dialog, is left disabled at the end.
    bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    HWND first = firstTabStop(w);
    // A procedure that returns FALSE has placed the focus itself. The control is checked again
    // because WM_INITDIALOG may have destroyed it.
    if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && windowOf(first))
        focusControl(first);
    DialogState* d = dialogState(dialog);
    // A dialog ended during WM_INITDIALOG is never shown.
    if (d && !d->ended) ShowWindow(dialog, SW_SHOW);
    ModalEnd end = runModalLoop([&] { return !dialogState(dialog) || dialogState(dialog)->ended; },
                                [&](MSG& m) {
                                    // The hook and the keyboard navigation see only messages for
                                    // the dialog and its descendants; the hook goes first and can
                                    // consume a message by returning true.
                                    if (m.hwnd != dialog && !isDescendant(dialog, m.hwnd)) return false;
                                    if (hook && hook(m)) return true;
                                    return IsDialogMessageW(dialog, &m) != FALSE;
                                });
    d = dialogState(dialog);
    // The result is copied out before DestroyWindow, as the window owns the state. A starved loop
    // without EndDialog gives -1, and a dialog destroyed without EndDialog gives 0.
    INT_PTR result = d && d->ended ? d->result : end == ModalEnd::Starved ? -1 : 0;
    // The owner is enabled before the dialog goes away, so that it can already take the
    // activation.
    if (disableOwner && windowOf(owner)) EnableWindow(owner, TRUE);
    if (windowOf(dialog)) DestroyWindow(dialog);
    return result;
}

}  // namespace hh

using namespace hh;

INT_PTR DialogBoxIndirectParamW(HINSTANCE, LPCDLGTEMPLATEW t, HWND owner, DLGPROC dialogProc,
                                LPARAM initParam) {
    // A template without controls may leave items null; a nonzero count may not.
    if (!t || (t->cdit && !t->items)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    Window* ownerWindow = windowOf(owner);
    // The owner is raised to its top-level window, so a control passed as owner disables the whole
    // window around it.
    HWND ownerTop = ownerWindow ? topLevelOf(ownerWindow)->handle : nullptr;
    RECT size = toPixels(0, 0, t->cx, t->cy);
    // The size is limited to the screen width and the work area height, then centred within them.
    int width = std::min<int>(size.right, ScreenWidth),
        height = std::min<int>(size.bottom, WorkArea.bottom - WorkArea.top);
    int left = (ScreenWidth - width) / 2, top = WorkArea.top + (WorkArea.bottom - WorkArea.top - height) / 2;
    HWND dialog = createDialogWindow(t->title, t->style, RECT{left, top, left + width, top + height},
                                     ownerTop, dialogProc);
    if (!dialog) return -1;
    HWND previous = nullptr;
    for (WORD i = 0; i < t->cdit; ++i) {
        const DLGITEMTEMPLATE& item = t->items[i];
        HWND control = createWindow(item.dwExtendedStyle, item.windowClass, item.title, item.style | WS_CHILD,
                                    toPixels(item.x, item.y, item.cx, item.cy), dialog, item.id, nullptr);
        if (!control) {
            DestroyWindow(dialog);
            // Set after DestroyWindow so that the clean-up cannot overwrite the error code.
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return -1;
        }
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont()), 0);
        // An up-down control with UDS_AUTOBUDDY pairs with the item just before it, so the order
        // of template items matters.
        if (windowOf(control)->kind == Kind::UpDown && (item.style & UDS_AUTOBUDDY) && previous)
            SendMessageW(control, UDM_SETBUDDY, reinterpret_cast<WPARAM>(previous), 0);
        previous = control;
    }
    return runDialog(dialog, ownerTop, initParam, nullptr);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC dialogProc,
                        LPARAM initParam) {
    // Only numeric resource identifiers are accepted; a template named by a string fails with -1.
    if (!templateName || !IS_INTRESOURCE(templateName)) return -1;
    const auto* d = findDialog(UINT(reinterpret_cast<UINT_PTR>(templateName)));
    if (!d) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    return DialogBoxIndirectParamW(instance, &d->dialog, owner, dialogProc, initParam);
}

// The window stays alive here, so the procedure can go on using it after this call. A second call
// before the loop ends replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* d = dialogState(dialog);
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    return TRUE;
}

// TRUE means the message was consumed, either as navigation or by dispatching it here, so the
// caller must not dispatch it again.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    Window* w = windowOf(dialog);
    if (!w || !msg || (msg->hwnd != dialog && !isDescendant(dialog, msg->hwnd))) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        // Asking the control for its code may have destroyed the dialog; the key then counts as
        // consumed.
        if (!(w = windowOf(dialog))) return TRUE;
        if (!(code & DLGC_WANTALLKEYS)) {
            switch (msg->wParam) {
                case VK_TAB:
                    if (code & DLGC_WANTTAB) break;
                    moveFocus(w, keyIsDown(VK_SHIFT) ? -1 : 1);
                    return TRUE;
                case VK_UP:
                case VK_DOWN:
                    // Up and Down move the focus even when the control asks for arrows; only
                    // DLGC_WANTALLKEYS keeps them. Left and Right below respect DLGC_WANTARROWS,
                    // so an edit field can move its caret.
                    moveFocus(w, msg->wParam == VK_UP ? -1 : 1);
                    return TRUE;
                case VK_LEFT:
                case VK_RIGHT:
                    if (code & DLGC_WANTARROWS) break;
                    moveFocus(w, msg->wParam == VK_LEFT ? -1 : 1);
                    return TRUE;
                case VK_RETURN:
                    pressDefault(w);
                    return TRUE;
                case VK_ESCAPE:
                    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                    return TRUE;
                default:
                    break;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = windowOf(dialog);
    if (!w) return nullptr;
    for (HWND c : w->children)
        if (Window* child = windowOf(c); child && WORD(child->controlId) == WORD(id)) return c;
    return nullptr;
}

int GetDlgCtrlID(HWND control) {
    Window* w = windowOf(control);
    return w && !w->isTopLevel() ? int(w->controlId) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same bits read differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    std::string digits = isSigned ? std::to_string(int(value)) : std::to_string(value);
    return SetDlgItemTextW(dialog, id, std::u16string(digits.begin(), digits.end()).c_str());
}

// Returns 0 both for failure and for a real zero; only translated tells them apart. Leading spaces
// are skipped, but any other character that is not a digit, even a trailing space, fails the whole
// conversion.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item) return 0;
    WCHAR buffer[64];
    GetWindowTextW(item, buffer, 64);
    std::u16string text(buffer);
    size_t i = text.find_first_not_of(u' ');
    if (i == std::u16string::npos) return 0;
    bool negative = isSigned && text[i] == u'-';
    if (negative) ++i;
    if (i >= text.size()) return 0;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return 0;
        value = value * 10 + uint64_t(text[i] - u'0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > (isSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
    }
    // The limit above admits 0x80000000 for the sake of -2147483648; without a minus sign it is
    // out of range.
    if (isSigned && !negative && value > 0x7FFFFFFF) return 0;
    if (translated) *translated = TRUE;
    return negative ? UINT(-int64_t(value)) : UINT(value);
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferMax) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // Leaves an empty string for callers that ignore the return value.
        if (buffer && bufferMax > 0) buffer[0] = 0;
        return 0;
    }
    return UINT(GetWindowTextW(item, buffer, bufferMax));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessageW(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return UINT(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}
