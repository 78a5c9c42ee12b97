// The entry point and the main window: one running copy, the window with its menu bar, the
// message loop, and the window procedure that turns messages into the application's operations.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/chess_app.h"
#include "app/dialogs.h"
#include "app/scramble.h"
#include "resources/resource_ids.h"

namespace {

// LoadStringW cuts a longer text to fit, so a class name or title holds at most 99 units and its
// terminator.
constexpr int NameUnits = 100;
// Nine 4-byte fields give 36. Where handles are 8 bytes wide, sizeof would give a larger number
// than the device's record has.
constexpr DWORD ShellRecordSize = 36;       // the device's SHMENUBARINFO
constexpr DWORD ActivationRecordSize = 12;  // the device's SHACTIVATEINFO

// The shell calls in WM_ACTIVATE and WM_WININICHANGE share this record, so it has to outlive any
// single message. WM_CREATE clears it and sets its size before either uses it.
SHACTIVATEINFO activation;

void createMainMenuBar(HWND window) {
    SHMENUBARINFO bar{};
    bar.cbSize = ShellRecordSize;
    bar.hwndParent = window;
    bar.dwFlags = 0;
    bar.nToolBarId = IDR_MAIN_BAR;
    bar.hInstRes = chessApp.instance;
    // The handle is taken only when the call succeeds; a null menuBar makes WM_DESTROY skip its
    // DestroyWindow.
    chessApp.menuBar = SHCreateMenuBar(&bar) ? bar.hwndMB : nullptr;
}

void onActivate(HWND window, WPARAM wParam, LPARAM lParam) {
    // The low word holds the kind of activation, the high word is nonzero while the window is
    // minimised.
    if (LOWORD(wParam) == WA_ACTIVE && HIWORD(wParam) == 0) {
        chessApp.repaintFlags = RepaintAll;
        // Setting a timer with the same window and id replaces the earlier one, so repeated
        // activations never add a second stream of ticks.
        SetTimer(window, IDT_CLOCK, ClockPeriod, nullptr);
    } else {
        // Inactive, activated by a click or minimised: the clocks stop.
        KillTimer(window, IDT_CLOCK);
    }
    SHHandleWMActivate(window, wParam, lParam, &activation, 0);
}

// Serves real key releases and also stylus taps, which arrive as VK_RETURN once the cursor has
// been moved.
void onKeyUp(WORD key) {
    switch (key) {
        case VK_RETURN: {
            const int32_t result = chessApp.onActionKey();
            // The action key may only select or be refused; the computer starts its search only
            // when the key has left the game in the UserMoved state.
            if (result != ResultRefused && chessApp.state == UserMoved) chessApp.startThinking();
            break;
        }
        case VK_LEFT:
            chessApp.view.moveCursorColumn(-1);
            break;
        case VK_UP:
            chessApp.view.moveCursorRow(-1);
            break;
        case VK_RIGHT:
            chessApp.view.moveCursorColumn(1);
            break;
        case VK_DOWN:
            chessApp.view.moveCursorRow(1);
            break;
        default:
            break;
    }
}

LRESULT onCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDM_VIEW:
        case IDM_GAME:
            if (LOWORD(wParam) == IDM_VIEW)
                chessApp.runDialog(IDD_VIEW_SETTINGS, viewDialogProc);
            else
                chessApp.runDialog(IDD_GAME_SETTINGS, gameDialogProc);
            chessApp.repaintFlags = RepaintAll;
            PostMessageW(chessApp.mainWindow, WM_PAINT, 0, 0);
            return 0;
        case IDM_NEW:
            chessApp.confirmNewGame();
            return 0;
        case IDM_ABOUT:
            chessApp.runDialog(IDD_ABOUT, aboutDialogProc);
            chessApp.repaintFlags = RepaintAll;
            return 0;
        default:
            return DefWindowProcW(window, WM_COMMAND, wParam, lParam);
    }
}

void explainMissingDisplay() {
    std::fprintf(stderr,
                 "Tavrin Chess needs a graphical display (an X11 or Wayland session) for its window, and "
                 "none was found.\n"
                 "Start it from a desktop session, or play the engine without a window through its UCI "
                 "front-end, tavrin-uci (beside this program), in any chess program that speaks UCI.\n");
}

}  // namespace

// Returns false both when another copy runs and when no window can be created; WinMain tells the
// missing display apart by the last error code.
bool initInstance(HINSTANCE instance, int showCommand) {
    WCHAR className[NameUnits] = {};
    WCHAR title[NameUnits] = {};
    LoadStringW(instance, IDS_APP_CLASS, className, NameUnits);
    LoadStringW(instance, IDS_APP_TITLE, title, NameUnits);

    // Already running: bring that copy (and its dialogs) to the front and end this one.
    if (HWND running = FindWindowW(className, title)) {
        // The low bit is a flag for the shell, not part of the handle: 0x1234 is passed as 0x1235,
        // which raises the windows owned by that window too.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(running) | 1));
        return false;
    }

    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP_ICON));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);

    // WM_CREATE is handled inside this call, so the menu bar exists and the saved game has been
    // tried before it returns.
    HWND window = CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!window) return false;
    chessApp.mainWindow = window;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return true;
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // Stored here already because loadGame invalidates mainWindow, and CreateWindowExW has
            // not yet returned the handle to initInstance.
            chessApp.mainWindow = window;
            createMainMenuBar(window);
            std::memset(&activation, 0, sizeof activation);
            activation.cbSize = ActivationRecordSize;
            // The result is not needed: without a usable saved game, loadGame leaves the current
            // game as it is.
            chessApp.loadGame();
            return 0;
        case WM_DESTROY:
            if (chessApp.menuBar) DestroyWindow(chessApp.menuBar);
            PostQuitMessage(0);
            return 0;
        case WM_ACTIVATE:
            onActivate(window, wParam, lParam);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint also validates the update region; without it Windows would keep sending
            // WM_PAINT.
            HDC dc = BeginPaint(window, &paint);
            chessApp.paint(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_CLOSE:
        case WM_CLOSE_PROGRAM:
            // A search still running must end before the engine's data go away with the process.
            chessApp.stopAndWaitForSearch();
            PostQuitMessage(0);
            return 0;
        case WM_WININICHANGE:
            SHHandleWMSettingChange(window, wParam, lParam, &activation);
            return 0;
        case WM_KEYUP:
            onKeyUp(LOWORD(wParam));
            // FALSE leaves the background unerased, so the board does not flash white at each key.
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN: {
            // The stylus on a square: the cursor goes there and the action key is pressed.
            int column = 0, row = 0;
            // The casts keep the sign of the coordinates: 0xFFFF becomes -1, not 65535. A tap
            // outside the squares is ignored.
            if (!chessApp.view.squareAt(int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)), column, row))
                return 0;
            chessApp.view.moveCursorTo(column, row);
            onKeyUp(VK_RETURN);
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        case WM_COMMAND:
            return onCommand(window, wParam, lParam);
        case WM_TIMER:
            chessApp.onClockTick();
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_ENGINE_DONE:
            // Only a search still held by the application is taken over and judged.
            if (!chessApp.thinkThread) return 0;
            chessApp.onEngineDone();
            // Comes after onEngineDone, so the prompt sees the game with the search's result taken
            // over.
            chessApp.endOfGamePrompt();
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    // A plain substring search, so the option counts wherever it stands in the command line.
    if (commandLine && std::u16string_view(commandLine).find(u"--full-speed") != std::u16string_view::npos)
        setThinkingAtFullSpeed(true);
    unscrambleText(AboutText1Scrambled, AboutText1, AboutText1Units);
    unscrambleText(AboutText2Scrambled, AboutText2, AboutText2Units);
    chessApp.instance = instance;
    // Clears any older code, so the test after a failed initInstance does not read a stale error.
    SetLastError(ERROR_SUCCESS);
    if (!initInstance(instance, showCommand)) {
        if (GetLastError() == ERROR_DEVICE_NOT_AVAILABLE) explainMissingDisplay();
        return 0;
    }

    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0)) {
        // A key that matches an accelerator has already been sent on as a command; dispatching it
        // again would handle it twice.
        if (!TranslateAcceleratorW(message.hwnd, accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // WM_DESTROY ends the loop without stopping a search, so it is stopped here, before the
    // bitmaps are released.
    chessApp.stopAndWaitForSearch();
    chessApp.view.releaseBitmaps();
    return int(message.wParam);
}
