// The shell's dialog, Back key and activation calls.
#include "layer.h"

using namespace hh;

BOOL SHInitDialog(PSHINITDLGINFO info) {
    if (!info) return FALSE;
    Window* w = windowOf(info->hDlg);
    if (!w) return FALSE;
    if (info->dwMask & SHIDIM_FLAGS) {
        DWORD flags = info->dwFlags;
        // This flag is tested first and wins over the sizing flags; it extends the dialog to the
        // screen's bottom edge instead of the work area's.
        if (flags & SHIDIF_FULLSCREENNOMENUBAR)
            MoveWindow(info->hDlg, 0, WorkArea.top, ScreenWidth, ScreenHeight - WorkArea.top, TRUE);
        else if (flags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG))
            MoveWindow(info->hDlg, WorkArea.left, WorkArea.top, WorkArea.right - WorkArea.left,
                       WorkArea.bottom - WorkArea.top, TRUE);
        // The window is looked up again because MoveWindow sends messages, and a handler may have
        // destroyed it.
        if ((w = windowOf(info->hDlg))) w->doneButton = (flags & SHIDIF_DONEBUTTON) != 0;
        layer().screenDirty = true;
    }
    return TRUE;
}

void SHSendBackToFocusWindow(UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_HOTKEY || HIWORD(lParam) != VK_TBACK) return;
    HWND focus = GetFocus();
    if (!focus) return;
    if (LOWORD(lParam) & MOD_KEYUP) {
        // Bits 30 and 31 say that the key was down and is now released; the low word is a repeat
        // count of 1.
        SendMessageW(focus, WM_KEYUP, VK_BACK, LPARAM(0xC0000001));
    } else {
        SendMessageW(focus, WM_KEYDOWN, VK_BACK, 1);
        // The character is sent by hand, since a sent WM_KEYDOWN never passes through
        // TranslateMessage.
        SendMessageW(focus, WM_CHAR, 8, 1);
    }
}

BOOL SHHandleWMActivate(HWND, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
    if (info) info->fActive = LOWORD(wParam) != WA_INACTIVE ? 1 : 0;
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO*) {
    return TRUE;
}
