// Numbers of the game's resources, commands and controls, shared by the resource tables and
// the application.
#pragma once

// Strings.
constexpr int IDS_APP_TITLE = 1;  // "Tavrin Chess 1.14": the main window's title
constexpr int IDS_APP_CLASS = 3;  // "TAVRINCHESS": the main window's class
constexpr int IDS_DONE = 40018;
constexpr int IDS_CANCEL = 40020;
constexpr int IDS_NEW = 40022;
constexpr int IDS_MENU = 40023;
constexpr int IDS_MORE = 40028;

// Menus and menu bars (each menu bar uses the menu of the same number).
constexpr int IDR_SETTINGS_BAR = 158;   // View settings and Game settings: Done, Cancel
constexpr int IDR_MAIN_BAR = 159;       // the main window: New, Menu
constexpr int IDR_ABOUT_BAR = 160;      // About: Done, More
constexpr int IDR_NEW_PIECE_BAR = 162;  // New piece: Done

// Dialogs.
constexpr int IDD_ABOUT = 103;
constexpr int IDD_VIEW_SETTINGS = 156;
constexpr int IDD_GAME_SETTINGS = 157;
constexpr int IDD_NEW_PIECE = 161;

// Dialog controls.
constexpr int IDC_FONT_WIDTH = 1001;
constexpr int IDC_FONT_HEIGHT = 1002;
constexpr int IDC_FONT_WEIGHT = 1003;
constexpr int IDC_FONT_ITALIC = 1004;
constexpr int IDC_TIME_PER_MOVE = 1005;
constexpr int IDC_DEPTH = 1006;
constexpr int IDC_NEW_PIECE = 1007;
constexpr int IDC_SHOW_HISTORY = 1010;
constexpr int IDC_STATIC_TEXT = 0xFFFF;

// Commands.
constexpr int IDM_MENU = 40006;
constexpr int IDM_VIEW = 40015;
constexpr int IDM_GAME = 40016;
constexpr int IDM_DONE = 40017;
constexpr int IDM_CANCEL = 40019;
constexpr int IDM_NEW = 40021;
constexpr int IDM_ABOUT = 40024;
constexpr int IDM_MORE = 40027;
constexpr int IDM_SELECT_ALL = 40003;  // Ctrl+A in accelerator table 3; no handler
constexpr int IDM_QUIT_KEY = 1;        // Ctrl+Q in accelerator table 3; no handler

// Accelerators and icon.
constexpr int IDR_ACCELERATORS = 3;
constexpr int IDI_APP_ICON = 101;

// Bitmaps: see bitmap_list.h for the board sets and history icons.
constexpr int IDB_ABOUT = 110;
