// Looking up the application's resource tables: strings, menus, menu bars, dialogs,
// accelerators, bitmaps and icons, all by number.
#include <deque>

#include "bmp.h"
#include "gdi_internal.h"

namespace hh {

namespace {
// The list is built at the first call, so a table registered while another file's statics are
// still being initialised finds it ready.
std::vector<const handheld::ResourceTable*>& tables() {
    static std::vector<const handheld::ResourceTable*> list;
    return list;
}

// The member pointer picks which list of each table is searched. Tables are walked in registration
// order and the first match wins, so an id present in two tables resolves to the one registered
// earlier. The result points into the table itself.
template <class Entry, class Member>
const Entry* findIn(UINT id, Member member) {
    for (const auto* t : tables())
        for (const Entry& e : t->*member)
            if (e.id == id) return &e;
    return nullptr;
}

// The type and id are the key FindResourceW searches by; data is borrowed from a registered table
// or its contents, so nothing here frees it.
struct ResourceRef {
    UINT type;
    UINT id;
    const void* data;
    DWORD size;
};
std::deque<ResourceRef> refs;  // tokens for FindResourceW, stable addresses
std::unordered_map<uintptr_t, MenuObject> menus;
std::unordered_map<uintptr_t, std::vector<ACCEL>> acceleratorTables;
std::unordered_map<uintptr_t, UINT> icons;

// Accepts only a number passed in place of a name pointer, as MAKEINTRESOURCE makes it: 101 comes
// back as id 101. Null, and so number 0, and real string names are refused, with id left as it
// was.
bool numberOf(LPCWSTR name, UINT& id) {
    if (!name || !IS_INTRESOURCE(name)) return false;
    id = UINT(reinterpret_cast<UINT_PTR>(name));
    return true;
}
}  // namespace

const handheld::StringResource* findString(UINT id) {
    return findIn<handheld::StringResource>(id, &handheld::ResourceTable::strings);
}
const handheld::MenuBarResource* findMenuBar(UINT id) {
    return findIn<handheld::MenuBarResource>(id, &handheld::ResourceTable::menuBars);
}
const handheld::MenuResource* findMenu(UINT id) {
    return findIn<handheld::MenuResource>(id, &handheld::ResourceTable::menus);
}
const handheld::DialogResource* findDialog(UINT id) {
    return findIn<handheld::DialogResource>(id, &handheld::ResourceTable::dialogs);
}
const handheld::BitmapResource* findBitmap(UINT id, bool icon) {
    return findIn<handheld::BitmapResource>(
        id, icon ? &handheld::ResourceTable::icons : &handheld::ResourceTable::bitmaps);
}
const handheld::BitmapResource* iconBitmap(HICON icon) {
    auto it = icons.find(tokenOf(icon));
    return it == icons.end() ? nullptr : findBitmap(it->second, true);
}

// The pointer stays good while other menus come and go, since the map's nodes don't move, but ends
// with DestroyMenu on this handle.
MenuObject* menuOf(HMENU menu) {
    auto it = menus.find(tokenOf(menu));
    return it == menus.end() ? nullptr : &it->second;
}

// Each call makes a new handle, even for the same items, so each one needs its own DestroyMenu.
HMENU makeMenu(const handheld::MenuItemResource* items, size_t count) {
    uintptr_t token = newToken();
    menus[token] = MenuObject{items, count};
    return toHandle<HMENU>(token);
}

}  // namespace hh

// Only the table's address is kept, so the table must outlive every later lookup. Registering the
// same object twice has no effect.
void handheld::registerResources(const ResourceTable& table) {
    auto& list = hh::tables();
    for (const auto* t : list)
        if (t == &table) return;
    list.push_back(&table);
}

using namespace hh;

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferMax) {
    const handheld::StringResource* s = findString(id);
    if (!buffer) return 0;
    // A missing string still leaves the caller an empty, terminated buffer if there is room for
    // one, besides the error code.
    if (!s || !s->text) {
        if (bufferMax > 0) buffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    if (bufferMax == 0) {  // the platform then hands out a pointer to the text itself
        *reinterpret_cast<LPCWSTR*>(buffer) = s->text;
        return int(toU16(s->text).size());
    }
    return copyOut(toU16(s->text), buffer, bufferMax);
}

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
    UINT id = 0;
    if (!numberOf(name, id) || !findBitmap(id, true)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    uintptr_t token = newToken();
    // The icon handle stands only for the resource number; the picture is not decoded here, merely
    // checked to exist.
    icons[token] = id;
    return toHandle<HICON>(token);
}

BOOL DestroyIcon(HICON icon) {
    return icons.erase(tokenOf(icon)) ? TRUE : FALSE;
}

HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
    UINT id = 0;
    const handheld::MenuResource* m = numberOf(name, id) ? findMenu(id) : nullptr;
    if (!m) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return makeMenu(m->items.data(), m->items.size());
}

BOOL DestroyMenu(HMENU menu) {
    return menus.erase(tokenOf(menu)) ? TRUE : FALSE;
}

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR name) {
    UINT id = 0;
    const auto* a = numberOf(name, id)
                        ? findIn<handheld::AcceleratorResource>(id, &handheld::ResourceTable::accelerators)
                        : nullptr;
    if (!a) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    uintptr_t token = newToken();
    // The entries are copied, so the handle's table is independent of the resource it came from.
    acceleratorTables[token] = std::vector<ACCEL>(a->entries.begin(), a->entries.end());
    return toHandle<HACCEL>(token);
}

// Returns 1 when the message was turned into a command, which tells the message loop not to
// translate or dispatch it as well.
int TranslateAcceleratorW(HWND window, HACCEL table, LPMSG msg) {
    auto it = acceleratorTables.find(tokenOf(table));
    if (!msg || it == acceleratorTables.end() || !windowOf(window)) return 0;
    bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool character = msg->message == WM_CHAR;
    if (!keyDown && !character) return 0;
    BYTE modifiers = BYTE((keyIsDown(VK_SHIFT) ? FSHIFT : 0) | (keyIsDown(VK_CONTROL) ? FCONTROL : 0) |
                          (keyIsDown(VK_MENU) ? FALT : 0));
    for (const ACCEL& a : it->second) {
        bool virtualKey = (a.fVirt & FVIRTKEY) != 0;
        // Virtual-key entries are tried only against key-down messages and character entries only
        // against WM_CHAR, so the two kinds can't match each other's codes.
        if (virtualKey != keyDown || a.key != msg->wParam) continue;
        // The modifiers must match exactly: an entry with FCONTROL alone doesn't fire while Shift
        // is held too.
        if (virtualKey && (a.fVirt & (FSHIFT | FCONTROL | FALT)) != modifiers) continue;
        // Shift and Ctrl have already shaped the character that arrived, so only Alt is compared
        // here.
        if (!virtualKey && bool(a.fVirt & FALT) != keyIsDown(VK_MENU)) continue;
        // The high word 1 marks the command as coming from an accelerator. The send runs the
        // window's handler at once, and that may change the accelerator tables, so the loop must
        // not continue after it.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    UINT id = 0, kind = 0;
    if (!numberOf(name, id) || !numberOf(type, kind)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // A repeated lookup gives back the earlier entry and so the same handle; the handle is the
    // entry's address in refs, which is why entries are never removed.
    for (auto& r : refs)
        if (r.type == kind && r.id == id) return reinterpret_cast<HRSRC>(&r);
    const void* data = nullptr;
    DWORD size = 0;
    if (kind == 5) {
        if (const auto* d = findDialog(id)) data = &d->dialog, size = sizeof(DLGTEMPLATE);
    } else if (kind == 2 || kind == 3) {
        if (const auto* b = findBitmap(id, kind == 3)) data = b->file.data(), size = DWORD(b->file.size());
    } else if (kind == 6) {
        // The size is in bytes and leaves out the terminator: a text of 4 UTF-16 units gives 8.
        if (const auto* s = findString(id)) data = s->text, size = DWORD(toU16(s->text).size() * 2);
    } else if (kind == 4) {
        if (const auto* m = findMenu(id)) data = m, size = sizeof(*m);
    }
    if (!data) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    refs.push_back(ResourceRef{kind, id, data, size});
    return reinterpret_cast<HRSRC>(&refs.back());
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    // The handle is compared with the known addresses before anything is read through it, so an
    // unknown or null handle yields null.
    for (auto& r : refs)
        if (reinterpret_cast<HRSRC>(&r) == resource) return const_cast<void*>(r.data);
    return nullptr;
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    for (auto& r : refs)
        if (reinterpret_cast<HRSRC>(&r) == resource) return r.size;
    return 0;
}

// LoadResource hands out the table's own memory, so there is nothing to release.
BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
    UINT id = 0;
    const handheld::BitmapResource* b = numberOf(name, id) ? findBitmap(id, false) : nullptr;
    if (!b) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The file is decoded anew at each call, and each bitmap owns its pixels. Data that can't be
    // decoded is reported with a different error from a missing number.
    auto surface = decodeBmp(b->file.data(), b->file.size());
    if (!surface) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return makeBitmapHandle(std::move(*surface));
}
