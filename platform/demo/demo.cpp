// The demo window and its settings dialog.
#include "demo.h"

#include <string>

namespace demo {

// The message handlers and the settings dialog write this and painting only reads it, so a change
// shows once the window is invalidated.
State state;

namespace {
SHACTIVATEINFO activation{};
const char16_t* const weightNames[] = {u"Default", u"Light", u"Normal", u"Bold", u"Heavy"};

// Widening char by char is enough, since to_string yields just ASCII digits and a minus sign.
std::u16string number(int n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

void paintBitmaps(HDC dc, HINSTANCE instance) {
    HDC source = CreateCompatibleDC(dc);
    HDC compose = CreateCompatibleDC(dc);
    // A 4-bit composing bitmap, white everywhere, as the game composes its board.
    BYTE white[32 * 16 / 2];
    // Two pixels share a byte, so a 32-pixel row takes 16 bytes and the 16 rows take 256.
    for (BYTE& b : white) b = 0xFF;
    HBITMAP composed = CreateBitmap(32, 16, 1, 4, white);
    HGDIOBJ oldCompose = SelectObject(compose, composed);
    HBITMAP squares = LoadBitmapW(instance, MAKEINTRESOURCEW(300));
    HBITMAP mono = LoadBitmapW(instance, MAKEINTRESOURCEW(301));
    HGDIOBJ oldSource = SelectObject(source, squares);
    BitBlt(compose, 0, 0, 16, 16, source, 0, 0, SRCCOPY);
    SelectObject(source, mono);
    // Placed at row 2, the 12-pixel-high picture has two white rows above and below it in the
    // 16-pixel strip.
    BitBlt(compose, 16, 2, 12, 12, source, 0, 0, SRCCOPY);
    BitBlt(dc, 10, 10, 32, 16, compose, 0, 0, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted, so the old objects go back
    // first.
    SelectObject(source, oldSource);
    SelectObject(compose, oldCompose);
    DeleteObject(squares);
    DeleteObject(mono);
    DeleteObject(composed);
    DeleteDC(source);
    DeleteDC(compose);
}

// Columns 0 to 7 and rows 0 to 3 put the frame's far corner at most at 10 + 112 + 14 = 136 across
// and 40 + 48 + 14 = 102 down, inside the rectangle that paint clears to 140 by 110.
void paintCursor(HDC dc) {
    HPEN red = CreatePen(PS_SOLID, 1, RGB(250, 0, 0));
    HGDIOBJ old = SelectObject(dc, red);
    int left = 10 + 16 * state.cursorColumn, top = 40 + 16 * state.cursorRow;
    POINT frame[5] = {{left + 1, top + 1},
                      {left + 14, top + 1},
                      {left + 14, top + 14},
                      {left + 1, top + 14},
                      {left + 1, top + 1}};
    // The fifth point repeats the first to close the square; Polyline fills nothing, so the inside
    // of the cell stays as it was.
    Polyline(dc, frame, 5);
    SelectObject(dc, old);
    DeleteObject(red);
}

void paintText(HDC dc) {
    LOGFONTW font{};
    font.lfHeight = 12;
    // A width of 0 leaves the choice of character width to the font mapper.
    font.lfWidth = state.width;
    font.lfItalic = state.italic ? 1 : 0;
    HFONT f = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, f);
    std::u16string line = u"Ticks: " + number(state.ticks) + u"  Keys: " + number(state.keyUps);
    RECT r{0, 120, 150, 132};
    DrawTextW(dc, line.c_str(), -1, &r, 0);
    RECT centred{0, 140, 240, 160};
    DrawTextW(dc, u"centred", -1, &centred, DT_CENTER | DT_VCENTER);
    SelectObject(dc, old);
    DeleteObject(f);
}

// BeginPaint also validates the window; without it WM_PAINT would keep coming. The handlers
// invalidate without erasing, so the rectangle must wipe the old cursor frame before paintCursor
// draws the new one.
void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, white);
    Rectangle(dc, 0, 38, 140, 110);  // clears the cursor area with the white brush
    SelectObject(dc, old);
    DeleteObject(white);
    paintBitmaps(dc, GetModuleHandleW(nullptr));
    paintCursor(dc);
    paintText(dc);
    EndPaint(hwnd, &ps);
}

// Opening copies state into the controls, and only CmdDone copies them back, so CmdCancel leaves
// state untouched. The value given to EndDialog is what DialogBoxIndirectParamW returns to
// command.
BOOL CALLBACK settingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN};
            SHInitDialog(&init);
            SHMENUBARINFO bar{};
            bar.cbSize = 36;
            bar.hwndParent = dialog;
            bar.nToolBarId = DialogMenuBar;
            bar.hInstRes = GetModuleHandleW(nullptr);
            if (!SHCreateMenuBar(&bar)) EndDialog(dialog, -1);
            // Routes the back key to the dialog as WM_HOTKEY, which the case below forwards to the
            // focused control so that it can still delete characters.
            SendMessageW(bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK,
                         MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
            SetDlgItemInt(dialog, EditWidth, UINT(state.width), FALSE);
            SendDlgItemMessageW(dialog, ListWeight, LB_RESETCONTENT, 0, 0);
            for (const char16_t* name : weightNames)
                SendDlgItemMessageW(dialog, ListWeight, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            // The stored weight is a list position, so it can be selected only once the names are
            // in.
            SendDlgItemMessageW(dialog, ListWeight, LB_SETCURSEL, WPARAM(state.weightIndex), 0);
            HWND spinner = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_VISIBLE | 0x267, 0, 0, 0, 0, dialog,
                                           nullptr, GetModuleHandleW(nullptr), nullptr);
            SendMessageW(spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, ListWeight)), 0);
            CheckDlgButton(dialog, CheckItalic, state.italic ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        }
        case WM_HOTKEY:
            if (HIWORD(lParam) == VK_TBACK) SHSendBackToFocusWindow(message, wParam, lParam);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == CmdDone) {
                WCHAR text[100];
                GetDlgItemTextW(dialog, EditWidth, text, 100);
                int width = 0;
                for (WCHAR* p = text; *p; ++p) width = width * 10 + (*p - u'0');
                state.width = width;
                state.weightIndex = int(SendDlgItemMessageW(dialog, ListWeight, LB_GETCURSEL, 0, 0));
                state.italic = IsDlgButtonChecked(dialog, CheckItalic) == BST_CHECKED;
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == CmdCancel) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// Runs a choice to its end: the message boxes and the dialog are modal, so lastAnswer holds their
// result before the window is invalidated.
void command(HWND hwnd, UINT id) {
    state.lastCommand = id;
    switch (id) {
        case CmdNew:
            state.lastAnswer = MessageBoxW(hwnd, u"Start again?", u"Demo", MB_YESNO | MB_ICONQUESTION);
            if (state.lastAnswer == IDYES) state.ticks = state.keyUps = 0;
            break;
        case CmdAbout:
            state.lastAnswer =
                MessageBoxW(hwnd, u"A demo of the platform layer.", u"About", MB_OK | MB_ICONINFORMATION);
            break;
        case CmdSettings: {
            HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(SettingsDialog), RT_DIALOG);
            auto dialog = static_cast<LPCDLGTEMPLATEW>(LoadResource(nullptr, found));
            state.lastAnswer =
                int(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog, hwnd, settingsProc, 0));
            break;
        }
        case 1:
            // Sends WM_DESTROY before returning, and that handler ends the message loop.
            DestroyWindow(hwnd);
            break;
        default:
            break;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}
}  // namespace

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            SHMENUBARINFO bar{};
            bar.cbSize = 36;
            bar.hwndParent = hwnd;
            bar.nToolBarId = MainMenuBar;
            bar.hInstRes = GetModuleHandleW(nullptr);
            state.menuBar = SHCreateMenuBar(&bar) ? bar.hwndMB : nullptr;
            // Must be set before the first WM_ACTIVATE hands the structure to SHHandleWMActivate.
            activation.cbSize = 12;
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_ACTIVE && HIWORD(wParam) == 0) {
                ++state.activations;
                // Reusing the timer id replaces a running timer, so repeated activations do not
                // add extra ticks.
                SetTimer(hwnd, ClockTimer, 1000, nullptr);
            } else {
                ++state.deactivations;
                KillTimer(hwnd, ClockTimer);
            }
            SHHandleWMActivate(hwnd, wParam, lParam, &activation, 0);
            return 0;
        case WM_PAINT:
            paint(hwnd);
            return 0;
        case WM_TIMER:
            // Timer 99 ends the message loop and is not counted as a tick.
            if (wParam == 99) {
                PostQuitMessage(0);
                return 0;
            }
            ++state.ticks;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_KEYUP:
            ++state.keyUps;
            // The limits keep the cursor on a grid of 8 columns by 4 rows; at an edge the key is
            // counted but nothing moves.
            if (wParam == VK_LEFT && state.cursorColumn > 0) --state.cursorColumn;
            if (wParam == VK_RIGHT && state.cursorColumn < 7) ++state.cursorColumn;
            if (wParam == VK_UP && state.cursorRow > 0) --state.cursorRow;
            if (wParam == VK_DOWN && state.cursorRow < 3) ++state.cursorRow;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == CmdNew || LOWORD(wParam) == CmdSettings || LOWORD(wParam) == CmdAbout ||
                LOWORD(wParam) == 1) {
                command(hwnd, LOWORD(wParam));
                return 0;
            }
            state.lastCommand = LOWORD(wParam);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_CLOSE:
            PostQuitMessage(0);
            return 0;
        case WM_DESTROY:
            // Null when SHCreateMenuBar failed in WM_CREATE.
            if (state.menuBar) DestroyWindow(state.menuBar);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Returns false both when a window of this class and title already exists, which is then brought
// to the front, and when creating the window fails.
bool startUp(HINSTANCE instance) {
    WCHAR className[100], title[100];
    LoadStringW(instance, 3, className, 100);
    LoadStringW(instance, 1, title, 100);
    if (HWND running = FindWindowW(className, title)) {
        // The low bit set on the handle asks Windows Mobile to activate a window owned by the
        // running one, such as an open dialog.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(running) | 1));
        return false;
    }
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(100));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    // Reset before creation because CreateWindowExW delivers WM_CREATE before it returns, and that
    // handler stores menuBar; a later reset would lose it. state.window is still unset meanwhile,
    // so the handlers use their hwnd argument.
    state = State{};
    state.window = CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    return state.window != nullptr;
}

}  // namespace demo
