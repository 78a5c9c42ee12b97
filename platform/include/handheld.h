// The handheld platform layer: the operations of a small handheld's window system, drawing,
// shell, registry and threads, with the platform's names, argument order and constants, built
// over SDL2 (a desktop window showing the 240 x 320 screen) or over a headless back end (tests).
//
// Provided:
//   handheld/base.h      integer and text types (WCHAR is char16_t: write u"..."), handles, RECT,
//                        POINT, SIZE, LOWORD/HIWORD/MAKELONG/MAKELPARAM/MAKEWPARAM, RGB,
//                        MAKEINTRESOURCEW, error codes, GetLastError/SetLastError
//   handheld/messages.h  WM_*, WA_*, VK_* (Enter, arrows, Back = Escape, soft keys = F1/F2),
//                        MOD_*, F* accelerator flags, WS_*, CS_*, SW_*, DS_*, ID*, DLGC_*, SS_*,
//                        ES_*, BS_*/BM_*/BST_*, LBS_*/LB_*/LBN_*, UDS_*/UDM_* (UDM_SETBUDDY 1129),
//                        MB_*, RT_*, SM_*
//   handheld/window.h    MSG, WNDCLASSW, CREATESTRUCTW, ACCEL, DLGTEMPLATE, DLGITEMTEMPLATE,
//                        WNDPROC, DLGPROC, TIMERPROC; windows, message queue, painting, timers,
//                        keys, accelerators, resources, modal dialogs, controls, message boxes
//   handheld/gdi.h       LOGFONTW, BITMAP, LOGPEN, PAINTSTRUCT; device contexts, bitmaps,
//                        BitBlt, pens, brushes, Polyline, Rectangle, fonts, DrawTextW (DT_*)
//   handheld/shell.h     SHMENUBARINFO, SHINITDLGINFO, SHACTIVATEINFO; SHCreateMenuBar,
//                        SHInitDialog, SHCMBM_OVERRIDEKEY (1427), SHSendBackToFocusWindow,
//                        SHHandleWMActivate, SHHandleWMSettingChange
//   handheld/system.h    registry (HKEY_CURRENT_USER, REG_BINARY, ...), CreateThread, CloseHandle,
//                        WaitForSingleObject, Sleep, INFINITE
//   handheld/files.h     CreateFileW, ReadFile, WriteFile, SetFilePointer, GetFileSize,
//                        SetEndOfFile, FlushFileBuffers, CreateDirectoryW,
//                        SHGetSpecialFolderPath (CSIDL_APPDATA), GetUserNameW, GetLocalTime
//
// Screen: 240 x 320 pixels. The top 26 rows show the title of the active window, the bottom 26
// rows its menu bar (SHCreateMenuBar); a top-level window created with CW_USEDEFAULT gets the
// 240 x 268 area between them (screen y 26 to 294).
//
// The entry point: link the CMake target tavrin_platform_main, which provides main(). It takes
// the layer's own options (--headless, --colors=16, --scale=N, --dump-frame=FILE), passes the rest
// to the application's WinMain as its command line, and returns WinMain's result. When the desktop
// back end finds no display it prints "no display" with the reason on stderr; WinMain still runs,
// its top-level CreateWindowExW fails with GetLastError() == ERROR_DEVICE_NOT_AVAILABLE, and the
// program exits with code 1 whatever WinMain returns.
//
// Resources are declared in C++ tables: see handheld_resources.h. Tests drive the headless back
// end through handheld_test.h.
#pragma once

#include "handheld/base.h"
#include "handheld/files.h"
#include "handheld/gdi.h"
#include "handheld/messages.h"
#include "handheld/shell.h"
#include "handheld/system.h"
#include "handheld/window.h"

// Defined by the application; called by the layer's main().
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);
