// The demo's resources: strings, menus, menu bars, the settings dialog and the accelerators.
#include <handheld_resources.h>

#include "demo.h"

namespace {
// Ids 10 to 13 are the button captions: the menu bar button tables below name them by number, so
// the two must change together.
const handheld::StringResource strings[] = {{1, u"Platform demo"}, {3, u"TAVRINDEMO"}, {10, u"New"},
                                            {11, u"Menu"},         {12, u"Done"},      {13, u"Cancel"}};

const handheld::MenuItemResource moreItems[] = {{u"About", demo::CmdAbout}};
// Submenus nest by naming another item array in place of a command, so each inner array has to be
// defined before the one that uses it.
const handheld::MenuItemResource popupItems[] = {
    {u"Settings", demo::CmdSettings}, {nullptr, 0}, {u"More", moreItems}};
const handheld::MenuItemResource mainMenu[] = {{u"New", demo::CmdNew}, {u"Menu", popupItems}};
const handheld::MenuResource menus[] = {{demo::MainMenuBar, mainMenu}};

// The last field picks the entry of mainMenu that a button opens, counted from 0: 1 is "Menu" with
// popupItems, while NOMENU makes "New" a plain command.
const handheld::MenuBarButtonResource mainButtons[] = {
    {I_IMAGENONE, demo::CmdNew, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 10, NOMENU},
    {I_IMAGENONE, 40006, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 11, 1}};
const handheld::MenuBarButtonResource dialogButtons[] = {
    {I_IMAGENONE, demo::CmdDone, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 12, NOMENU},
    {I_IMAGENONE, demo::CmdCancel, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 13, NOMENU}};
// The second field is the menu resource behind the bar; the dialog bar has 0 because both its
// buttons are NOMENU.
const handheld::MenuBarResource menuBars[] = {{demo::MainMenuBar, demo::MainMenuBar, mainButtons},
                                              {demo::DialogMenuBar, 0, dialogButtons}};

constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
// Positions and sizes are in dialog units, not pixels. Labels share the id 0xFFFF and have no
// WS_TABSTOP, so tabbing visits only the edit, list and check box.
const DLGITEMTEMPLATE settingsItems[] = {
    {Label, 0, 4, 2, 21, 8, 0xFFFF, u"STATIC", u"Width"},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, 0, 36, 0, 40, 12, demo::EditWidth,
     u"EDIT", nullptr},
    {Label, 0, 4, 15, 24, 8, 0xFFFF, u"STATIC", u"Weight"},
    {WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 29, 14, 57, 11, demo::ListWeight,
     u"LISTBOX", nullptr},
    {WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 28, 40, 10, demo::CheckItalic, u"BUTTON", u"Italic"}};
// The closing 5 is the length of settingsItems and must follow any control added or removed.
const handheld::DialogResource dialogs[] = {
    {demo::SettingsDialog,
     {WS_POPUP | WS_CAPTION, 0, 0, 0, 104, 90, u"Demo settings", 8, u"System", settingsItems, 5}}};

// With FVIRTKEY the letters are virtual key codes, hence capitals; Ctrl+N sends the same command
// as the "New" button.
const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'Q', 1}, {FVIRTKEY | FCONTROL, 'N', demo::CmdNew}};
// Number 3 is the one demo::run passes to LoadAcceleratorsW.
const handheld::AcceleratorResource accelerators[] = {{3, keys}};

const handheld::ResourceTable table{strings, menus, menuBars, dialogs, accelerators};
// Constructed at namespace scope after the table it takes, so no call from the demo's code is
// needed.
const handheld::ResourceRegistration registration(table);
}  // namespace
