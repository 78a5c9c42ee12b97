// The Pocket PC shell calls: the bottom menu bar, full-screen dialogs, the Back key override and
// the shell's activation bookkeeping.
#pragma once

#include "handheld/base.h"
#include "handheld/messages.h"

// The device's record is 36 bytes; cbSize may be 36 or sizeof(SHMENUBARINFO).
struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;  // menu bar resource number
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;  // out: the menu bar window
    COLORREF clrBk;
};
typedef SHMENUBARINFO* PSHMENUBARINFO;

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
typedef SHINITDLGINFO* PSHINITDLGINFO;

// The device's record is 12 bytes; the layer reads nothing from it but keeps fActive current.
struct SHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
};
typedef SHACTIVATEINFO* PSHACTIVATEINFO;

#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_HMENU 0x0010

#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001  // an "ok" button in the title bar, sending IDOK
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010

// Menu bar messages. SHCMBM_OVERRIDEKEY: wParam the key (VK_TBACK), lParam MAKELPARAM(mask, value)
// of SHMBOF_* flags. With SHMBOF_NOTIFY the menu bar's parent receives WM_HOTKEY with lParam
// MAKELPARAM(modifiers, key) (MOD_KEYUP on release); with SHMBOF_NODEFAULT the key is not
// delivered as an ordinary key.
#define SHCMBM_SETSUBMENU 1424
#define SHCMBM_GETSUBMENU 1425
#define SHCMBM_GETMENU 1426
#define SHCMBM_OVERRIDEKEY 1427
#define SHMBOF_NODEFAULT 0x00000001
#define SHMBOF_NOTIFY 0x00000002

// Menu bar button fields (see handheld_resources.h).
#define I_IMAGENONE (-2)
#define TBSTATE_ENABLED 0x04
#define TBSTYLE_BUTTON 0x00
#define TBSTYLE_DROPDOWN 0x08
#define TBSTYLE_AUTOSIZE 0x10
#define NOMENU 0xFFFF

BOOL SHCreateMenuBar(SHMENUBARINFO* info);
BOOL SHInitDialog(PSHINITDLGINFO info);
// Passes the Back key of a WM_HOTKEY on to the focused control as Backspace.
void SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam);
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);
