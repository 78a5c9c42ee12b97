// Message boxes: a small dialog with a caption band, an icon, the text and a row of buttons.
#include <algorithm>
#include <cstdio>

#include "gdi_internal.h"

namespace hh {

namespace {
// Shows a modal message box and returns the id of the button that answered it. MessageBoxW
// measures the text, sizes and creates the dialog, adds the button row and runs the dialog loop,
// with boxKeys handed to that loop for direct key answers. boxProc paints the box and ends it on
// button commands. They share one BoxInfo on MessageBoxW's stack, reached through the DWL_USER
// slot, which is filled only after the window exists, so the handlers check it for null.
constexpr int BoxWidth = 224;
constexpr int CaptionHeight = 18;
constexpr int ButtonWidth = 60;
constexpr int ButtonHeight = 22;

// Button ids are kept in display order, left to right. textHeight is measured before the window is
// created and read again when painting.
struct BoxInfo {
    std::u16string text;
    std::u16string caption;
    UINT icon = 0;
    std::vector<int> buttons;
    int textHeight = 0;
};

// The order matters beyond the layout: the default button and the soft keys pick by index from
// this list.
std::vector<int> buttonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        // MB_OK and unknown types both get a single OK button, so the list is never empty and
        // size() - 1 in MessageBoxW cannot wrap.
        default:
            return {IDOK};
    }
}

// boxKeys compares the first letter with the pressed key, so labels in one box must begin with
// different capital letters.
const char16_t* labelOf(int id) {
    switch (id) {
        case IDOK:
            return u"OK";
        case IDCANCEL:
            return u"Cancel";
        case IDABORT:
            return u"Abort";
        case IDRETRY:
            return u"Retry";
        case IDIGNORE:
            return u"Ignore";
        case IDYES:
            return u"Yes";
        default:
            return u"No";
    }
}

BoxInfo* infoOf(HWND box) {
    return reinterpret_cast<BoxInfo*>(GetWindowLongPtrW(box, DWL_USER));
}

// Draws one row per dy, with half as the largest whole offset still inside the circle. For r = 13,
// dy = 0 gives half = 13 and a row of 27 pixels; dy = 12 leaves 169 - 144 = 25, so half = 5 and
// the row has 11.
void fillCircle(Canvas& c, int cx, int cy, int r, uint32_t rgb) {
    for (int dy = -r; dy <= r; ++dy) {
        int half = 0;
        while ((half + 1) * (half + 1) + dy * dy <= r * r) ++half;
        fillRect(c, RECT{cx - half, cy + dy, cx + half + 1, cy + dy + 1}, rgb);
    }
}

void drawIcon(Canvas& c, UINT icon, int cx, int cy) {
    LOGFONTW lf{};
    lf.lfHeight = 20;
    lf.lfWeight = FW_BOLD;
    TextFace* face = faceFor(lf);
    std::u16string mark;
    uint32_t fg = White;
    switch (icon) {
        case MB_ICONHAND:
            fillCircle(c, cx, cy, 13, 0xFF0000);
            mark = u"\u00D7";
            break;
        case MB_ICONQUESTION:
            fillCircle(c, cx, cy, 13, 0x0000FF);
            mark = u"?";
            break;
        case MB_ICONEXCLAMATION:
            // A triangle of 24 rows with its tip at the top: row i is 2 * (i / 2) + 1 pixels wide,
            // from 1 up to 23.
            for (int i = 0; i < 24; ++i)
                fillRect(c, RECT{cx - i / 2, cy - 12 + i, cx + i / 2 + 1, cy - 11 + i}, 0xFFFF00);
            mark = u"!";
            fg = Black;
            break;
        case MB_ICONASTERISK:
            fillCircle(c, cx, cy, 13, 0x0000FF);
            mark = u"i";
            break;
        // Other icon values draw nothing, though the text is still indented for them.
        default:
            return;
    }
    drawTextLine(c, face, cx - textWidth(face, mark) / 2, cy - faceHeight(face) / 2 + 1, mark, fg, White,
                 false);
}

void paintBox(HWND box) {
    BoxInfo* info = infoOf(box);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(box, &ps);
    Canvas c = canvasOf(dcOf(hdc));
    RECT r;
    GetClientRect(box, &r);
    if (c.valid() && info) {
        fillRect(c, RECT{0, 0, r.right, CaptionHeight}, 0x000080);
        LOGFONTW lf{};
        lf.lfHeight = 13;
        lf.lfWeight = FW_BOLD;
        // Restricting a copy cuts a long caption off 4 pixels before the right edge and leaves c
        // free for the rest of the box.
        Canvas band = c;
        band.restrict(RECT{0, 0, r.right - 4, CaptionHeight});
        TextFace* bold = faceFor(lf);
        drawTextLine(band, bold, 6, (CaptionHeight - faceHeight(bold)) / 2, info->caption, White, 0x000080,
                     false);
        for (RECT edge : {RECT{0, 0, r.right, 1}, RECT{0, r.bottom - 1, r.right, r.bottom},
                          RECT{0, 0, 1, r.bottom}, RECT{r.right - 1, 0, r.right, r.bottom}})
            fillRect(c, edge, Black);
        int textLeft = info->icon ? 48 : 10;
        // The icon's centre lies 14 pixels below the top of the body, half of the 28 that
        // MessageBoxW reserves for it.
        if (info->icon) drawIcon(c, info->icon, 24, CaptionHeight + 10 + 14);
        HGDIOBJ old = SelectObject(hdc, dialogFont());
        // The left edge, the right margin of 10 and the wrapping flags must match the measurement
        // in MessageBoxW, or lines would break elsewhere and no longer fit textHeight.
        RECT text{textLeft, CaptionHeight + 10, r.right - 10, CaptionHeight + 10 + info->textHeight};
        DrawTextW(hdc, info->text.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(hdc, old);
    }
    EndPaint(box, &ps);
}

BOOL CALLBACK boxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    BoxInfo* info = infoOf(box);
    switch (message) {
        case WM_INITDIALOG:
            return FALSE;  // the default button already has the focus
        case WM_PAINT:
            paintBox(box);
            return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            if (!info) return FALSE;
            auto& b = info->buttons;
            // An id without a button is ignored, so Escape does nothing in a Yes/No box.
            if (std::find(b.begin(), b.end(), id) != b.end())
                EndDialog(box, id);
            else if (id == IDCANCEL && b.size() == 1)
                EndDialog(box, b.front());  // Escape closes an OK-only box
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// Letters and soft keys answer the box directly.
bool boxKeys(HWND box, MSG& m) {
    if (m.message != WM_KEYDOWN) return false;
    BoxInfo* info = infoOf(box);
    if (!info) return false;
    UINT key = UINT(m.wParam);
    int answer = 0;
    // F1 answers with the first button and F2 with the second; a third button has no soft key. F2
    // in an OK-only box finds no index and is left unanswered.
    if (key == VK_F1 || key == VK_F2) {
        size_t index = key == VK_F1 ? 0 : 1;
        if (index < info->buttons.size()) answer = info->buttons[index];
    } else if (key >= 'A' && key <= 'Z') {
        for (int id : info->buttons)
            if (char16_t(labelOf(id)[0]) == char16_t(key)) answer = id;
    }
    // Zero stands for no answer, which works because no button id is zero. Returning false leaves
    // the key to the normal handling.
    if (!answer) return false;
    EndDialog(box, answer);
    return true;
}
}  // namespace

}  // namespace hh

using namespace hh;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    BoxInfo info;
    info.text = toU16(text);
    info.caption = caption ? toU16(caption) : u"Error";
    info.icon = type & MB_ICONMASK;
    info.buttons = buttonsFor(type);
    // The default-button bits count in steps of 0x100, so MB_DEFBUTTON2 gives index 1. The minimum
    // keeps the index inside the row: MB_DEFBUTTON3 with two buttons falls back to index 1.
    size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, info.buttons.size() - 1);
    Layer& l = layer();
    // Without a running layer, the right thread or a display no box can be shown, so the text goes
    // to stderr and the default button counts as the answer.
    if (!l.started || !onUiThread() || !l.backend || !l.backend->hasDisplay()) {
        std::fprintf(stderr, "%s: %s\n", toUtf8(info.caption).c_str(), toUtf8(info.text).c_str());
        return info.buttons[defaultIndex];
    }
    int textLeft = info.icon ? 48 : 10;
    {
        // The window's height depends on the wrapped text, so the text is measured on a memory DC
        // before there is a window.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, dialogFont());
        RECT measure{textLeft, 0, BoxWidth - 10, 0};
        info.textHeight =
            DrawTextW(dc, info.text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    // An icon needs at least 28 pixels even beside one short line. With a text height of 16 and an
    // icon the box is 18 + 10 + 28 + 12 + 22 + 10 = 100 high; without the icon it is 88.
    int body = std::max(info.textHeight, info.icon ? 28 : 0);
    int height =
        std::min<int>(CaptionHeight + 10 + body + 12 + ButtonHeight + 10, WorkArea.bottom - WorkArea.top);
    int left = (ScreenWidth - BoxWidth) / 2,
        top = WorkArea.top + (WorkArea.bottom - WorkArea.top - height) / 2;
    Window* ownerWindow = windowOf(owner);
    HWND ownerTop = ownerWindow ? topLevelOf(ownerWindow)->handle : nullptr;
    HWND box = createDialogWindow(info.caption.c_str(), WS_POPUP | WS_CAPTION,
                                  RECT{left, top, left + BoxWidth, top + height}, ownerTop, boxProc);
    if (!box) return 0;
    // The pointer stays valid because runDialog returns before info goes out of scope.
    SetWindowLongPtrW(box, DWL_USER, reinterpret_cast<LONG_PTR>(&info));
    int count = int(info.buttons.size());
    // Two buttons take 2 * 60 + 8 = 128 pixels and start at x = 48 and 116; three take 196 and
    // start at 14, 82 and 150.
    int rowWidth = count * ButtonWidth + (count - 1) * 8;
    HWND focus = nullptr;
    for (int i = 0; i < count; ++i) {
        int x = (BoxWidth - rowWidth) / 2 + i * (ButtonWidth + 8);
        DWORD style =
            WS_VISIBLE | WS_TABSTOP | (size_t(i) == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // The control id is the answer itself, so boxProc can pass the id from WM_COMMAND straight
        // to EndDialog.
        HWND b = createWindow(0, u"BUTTON", labelOf(info.buttons[size_t(i)]), style | WS_CHILD,
                              RECT{x, height - 10 - ButtonHeight, x + ButtonWidth, height - 10}, box,
                              UINT_PTR(info.buttons[size_t(i)]), nullptr);
        SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont()), 0);
        if (size_t(i) == defaultIndex) focus = b;
    }
    SetFocus(focus);
    INT_PTR result = runDialog(box, ownerTop, 0, [box](MSG& m) { return boxKeys(box, m); });
    // Results that are not a button id, zero or below, become 0, the same value as when the box
    // could not be created.
    return result > 0 ? int(result) : 0;
}

// Makes no sound but reports success.
BOOL MessageBeep(UINT) {
    return TRUE;
}
