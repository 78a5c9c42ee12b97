// Declaring an application's resources.
//
// The application writes one C++ file (for example resources/resources.cpp) with tables of its
// strings, menus, menu bars, dialogs and accelerators, and registers them with a static
// handheld::ResourceRegistration object. Bitmaps and icons come from BMP files: the CMake function
// tavrin_embed_bitmaps(<target> <folder>) compiles every <number>*.bmp of the folder in as bitmap
// <number> and every icon<number>*.bmp as icon <number>. The file holding the registration must be
// a source of the executable (or of an OBJECT library), so that the linker keeps it.
//
//   static const handheld::StringResource strings[] = {{1, u"Title"}, {3, u"CLASSNAME"}};
//   static const handheld::MenuItemResource settings[] = {{u"View", 40015}, {u"Game", 40016}};
//   static const handheld::MenuItemResource popup[] = {{u"About", 40024}, {u"Settings", settings}};
//   static const handheld::MenuItemResource menu159[] = {{u"New", 40021}, {u"Menu", popup}};
//   static const handheld::MenuResource menus[] = {{159, menu159}};
//   static const handheld::MenuBarButtonResource bar159[] = {
//       {I_IMAGENONE, 40021, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 40022, NOMENU},
//       {I_IMAGENONE, 40006, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 40023, 1}};
//   static const handheld::MenuBarResource menuBars[] = {{159, 159, bar159}};
//   static const DLGITEMTEMPLATE viewItems[] = {
//       {WS_VISIBLE | SS_LEFT, 0, 4, 2, 21, 8, 0xFFFF, u"STATIC", u"Width"},
//       {WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, 0, 36, 0, 40, 12, 1001,
//        u"EDIT", nullptr}};
//   static const handheld::DialogResource dialogs[] = {
//       {156, {WS_POPUP | WS_CAPTION, 0, 0, 0, 104, 90, u"View settings", 8, u"System", viewItems, 2}}};
//   static const ACCEL keys3[] = {{FVIRTKEY | FCONTROL, 'Q', 1}};
//   static const handheld::AcceleratorResource accelerators[] = {{3, keys3}};
//   static const handheld::ResourceTable table{strings, menus, menuBars, dialogs, accelerators};
//   static const handheld::ResourceRegistration registration(table);
//
// Menus: an item with a text and a command is a command item, an item with a text and an array is
// a pop-up with that array as its items, {nullptr, 0} is a separator. Menu bar buttons follow the
// device's menu bar resource: image index (I_IMAGENONE), command, state (TBSTATE_ENABLED), style
// (TBSTYLE_AUTOSIZE, with TBSTYLE_DROPDOWN for a button that opens a pop-up), the number of the
// string resource holding the button's text, and the index of the pop-up among the menu's
// top-level items (NOMENU for none). The first button answers soft key 1 (F1), the second soft key 2.
//
// Dialog templates: positions and sizes in dialog units (see DLGTEMPLATE); control classes
// u"STATIC", u"EDIT", u"LISTBOX", u"BUTTON" and UPDOWN_CLASSW.
#pragma once

#include <cstddef>
#include <span>

#include "handheld.h"

namespace handheld {

struct StringResource {
    UINT id;
    LPCWSTR text;
};

struct MenuItemResource {
    LPCWSTR text = nullptr;  // nullptr: a separator
    UINT id = 0;
    const MenuItemResource* items = nullptr;  // a pop-up's items
    size_t itemCount = 0;

    constexpr MenuItemResource(LPCWSTR itemText, UINT command) : text(itemText), id(command) {}
    template <size_t N>
    constexpr MenuItemResource(LPCWSTR itemText, const MenuItemResource (&popup)[N])
        : text(itemText), items(popup), itemCount(N) {}
};

struct MenuResource {
    UINT id;
    std::span<const MenuItemResource> items;
};

struct MenuBarButtonResource {
    int image;
    WORD command;
    BYTE state;
    BYTE style;
    WORD stringId;
    WORD subMenu;
};

struct MenuBarResource {
    UINT id;
    UINT menuId;  // the menu whose top-level items the drop-down buttons open
    std::span<const MenuBarButtonResource> buttons;
};

struct DialogResource {
    UINT id;
    DLGTEMPLATE dialog;
};

struct AcceleratorResource {
    UINT id;
    std::span<const ACCEL> entries;
};

// A BMP file's bytes (1, 4, 8 or 24 bits per pixel, uncompressed).
struct BitmapResource {
    UINT id;
    std::span<const BYTE> file;
};

struct ResourceTable {
    std::span<const StringResource> strings = {};
    std::span<const MenuResource> menus = {};
    std::span<const MenuBarResource> menuBars = {};
    std::span<const DialogResource> dialogs = {};
    std::span<const AcceleratorResource> accelerators = {};
    std::span<const BitmapResource> bitmaps = {};
    std::span<const BitmapResource> icons = {};
};

// Adds a table to the resources the layer searches (tables registered earlier win). The table
// must outlive the program (a static object).
void registerResources(const ResourceTable& table);

struct ResourceRegistration {
    explicit ResourceRegistration(const ResourceTable& table) { registerResources(table); }
};

}  // namespace handheld
