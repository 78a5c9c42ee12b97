// The game's resource tables: strings, menus, menu bars, dialog templates and the accelerator
// table. The bitmaps and the icon are the BMP files of resources/bitmaps, embedded by the build.
#include <handheld_resources.h>

#include "resources/resource_ids.h"

namespace {

// Builds constant tables from the bottom up and hands them to the resource library as one object.
// Small arrays of menu items, buttons and dialog controls come first, then lists that pair them
// with resource numbers, and the table at the end gathers those lists for the registration object.
// Menu entries and bar buttons share IDM_ command numbers, while button texts are looked up by
// IDS_ number in the strings. An array has to stand above the list that names it.
const handheld::StringResource strings[] = {
    {IDS_APP_TITLE, u"Tavrin Chess 1.14"},
    {IDS_APP_CLASS, u"TAVRINCHESS"},
    {IDS_DONE, u"Done"},
    {IDS_CANCEL, u"Cancel"},
    {IDS_NEW, u"New"},
    {IDS_MENU, u"Menu"},
    {IDS_MORE, u"More"},
};

// Menu 159: "New", and the pop-up that the menu bar's "Menu" button opens.
const handheld::MenuItemResource settingsItems[] = {{u"View", IDM_VIEW}, {u"Game", IDM_GAME}};
const handheld::MenuItemResource menuItems[] = {{u"About", IDM_ABOUT}, {u"Settings", settingsItems}};
// Order matters: "New" is at position 0 and "Menu" at 1, and the drop-down button in mainBar picks
// its pop-up by that 1.
const handheld::MenuItemResource mainMenu[] = {{u"New", IDM_NEW}, {u"Menu", menuItems}};
// The dialogs' menus hold the commands of their buttons.
const handheld::MenuItemResource settingsMenu[] = {{u"Done", IDM_DONE}, {u"Cancel", IDM_CANCEL}};
const handheld::MenuItemResource aboutMenu[] = {{u"Done", IDM_DONE}, {u"More", IDM_MORE}};
const handheld::MenuItemResource newPieceMenu[] = {{u"Done", IDM_DONE}};

const handheld::MenuResource menus[] = {
    {IDR_SETTINGS_BAR, settingsMenu},
    {IDR_MAIN_BAR, mainMenu},
    {IDR_ABOUT_BAR, aboutMenu},
    {IDR_NEW_PIECE_BAR, newPieceMenu},
};

constexpr BYTE Plain = TBSTYLE_AUTOSIZE;
const handheld::MenuBarButtonResource mainBar[] = {
    {I_IMAGENONE, IDM_NEW, TBSTATE_ENABLED, Plain, IDS_NEW, NOMENU},
    {I_IMAGENONE, IDM_MENU, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, IDS_MENU, 1},
};
const handheld::MenuBarButtonResource settingsBar[] = {
    {I_IMAGENONE, IDM_DONE, TBSTATE_ENABLED, Plain, IDS_DONE, NOMENU},
    {I_IMAGENONE, IDM_CANCEL, TBSTATE_ENABLED, Plain, IDS_CANCEL, NOMENU},
};
const handheld::MenuBarButtonResource aboutBar[] = {
    {I_IMAGENONE, IDM_DONE, TBSTATE_ENABLED, Plain, IDS_DONE, NOMENU},
    {I_IMAGENONE, IDM_MORE, TBSTATE_ENABLED, Plain, IDS_MORE, NOMENU},
};
const handheld::MenuBarButtonResource newPieceBar[] = {
    {I_IMAGENONE, IDM_DONE, TBSTATE_ENABLED, Plain, IDS_DONE, NOMENU},
};

const handheld::MenuBarResource menuBars[] = {
    {IDR_SETTINGS_BAR, IDR_SETTINGS_BAR, settingsBar},
    {IDR_MAIN_BAR, IDR_MAIN_BAR, mainBar},
    {IDR_ABOUT_BAR, IDR_ABOUT_BAR, aboutBar},
    {IDR_NEW_PIECE_BAR, IDR_NEW_PIECE_BAR, newPieceBar},
};

// DS_SETFONT makes the font size and face in the template count, here 8 and System.
constexpr DWORD Dialog = WS_POPUP | WS_CAPTION | DS_SETFONT;
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
constexpr DWORD NumberField = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL;
// LBS_NOINTEGRALHEIGHT keeps the exact height from the template; without it the box would shrink
// to whole text lines, and these boxes are only 9 to 13 units high.
constexpr DWORD List = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD CheckBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr WORD NoId = IDC_STATIC_TEXT;

// Positions and sizes are in dialog units, so they scale with the font. The order of the entries
// is also the tab order.
const DLGITEMTEMPLATE viewItems[] = {
    {Label, 0, 4, 2, 21, 8, NoId, u"STATIC", u"Width"},
    {NumberField, 0, 36, 0, 40, 12, IDC_FONT_WIDTH, u"EDIT", nullptr},
    {Label, 0, 4, 15, 21, 8, NoId, u"STATIC", u"Height"},
    {NumberField, 0, 36, 13, 40, 12, IDC_FONT_HEIGHT, u"EDIT", nullptr},
    {Label, 0, 4, 27, 24, 8, NoId, u"STATIC", u"Weight"},
    {List, 0, 29, 26, 47, 11, IDC_FONT_WEIGHT, u"LISTBOX", nullptr},
    {CheckBox, 0, 4, 39, 31, 10, IDC_FONT_ITALIC, u"BUTTON", u"Italic"},
    {CheckBox, 0, 4, 49, 57, 10, IDC_SHOW_HISTORY, u"BUTTON", u"Show history"},
};
const DLGITEMTEMPLATE gameItems[] = {
    {Label, 0, 7, 7, 21, 8, NoId, u"STATIC", u"Time"},
    {List, 0, 30, 7, 42, 9, IDC_TIME_PER_MOVE, u"LISTBOX", nullptr},
    {Label, 0, 7, 19, 23, 8, NoId, u"STATIC", u"Depth"},
    {List, 0, 30, 19, 42, 9, IDC_DEPTH, u"LISTBOX", nullptr},
};
const DLGITEMTEMPLATE newPieceItems[] = {
    {List, 0, 7, 22, 56, 13, IDC_NEW_PIECE, u"LISTBOX", nullptr},
    {Label, 0, 7, 7, 70, 8, NoId, u"STATIC", u"Choose new piece"},
};

// N is deduced from the array itself, so viewItems gives 8 and a plain pointer does not compile.
// Adding a control thus updates the count in its dialog.
template <size_t N>
constexpr WORD countOf(const DLGITEMTEMPLATE (&)[N]) {
    return WORD(N);
}

const handheld::DialogResource dialogs[] = {
    {IDD_ABOUT, {Dialog, 0, 0, 0, 91, 55, nullptr, 8, u"System", nullptr, 0}},
    {IDD_VIEW_SETTINGS,
     {Dialog, 0, 0, 0, 104, 90, u"View settings", 8, u"System", viewItems, countOf(viewItems)}},
    {IDD_GAME_SETTINGS,
     {Dialog, 0, 0, 0, 96, 90, u"Game settings", 8, u"System", gameItems, countOf(gameItems)}},
    {IDD_NEW_PIECE,
     {Dialog, 0, 0, 0, 84, 90, u"New piece", 8, u"System", newPieceItems, countOf(newPieceItems)}},
};

// With FVIRTKEY the letter is a virtual-key code, which equals the capital letter; a lower-case
// 'a' would name a different key.
const ACCEL keys[] = {
    {FVIRTKEY | FCONTROL, 'A', IDM_SELECT_ALL},
    {FVIRTKEY | FCONTROL, 'Q', IDM_QUIT_KEY},
};
const handheld::AcceleratorResource accelerators[] = {{IDR_ACCELERATORS, keys}};

const handheld::ResourceTable table{strings, menus, menuBars, dialogs, accelerators, {}, {}};
// Constructed after table, as objects in one file are initialized from top to bottom.
const handheld::ResourceRegistration registration(table);

}  // namespace
