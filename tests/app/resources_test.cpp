// The resources as the program finds them through the layer: strings, menus, menu bars,
// dialogs with their controls, the accelerator table, the icon and every bitmap.
#include "resources/bitmap_list.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"

namespace {

// The tests call the resource functions directly with instance and never run startProgram(), so a
// failure here points to the resources or their lookup, not to the chess program.
class Resources : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test looks up
        // resources in a layer that did not start.
        ASSERT_TRUE(handheld::test::start());
        // Null asks for the handle of the running program itself, so the resources looked up are
        // those of the test program.
        instance = GetModuleHandleW(nullptr);
    }
    HINSTANCE instance = nullptr;
};

TEST_F(Resources, StringsHoldTheNamesAndButtonTexts) {
    const std::pair<UINT, const char16_t*> strings[] = {
        {1, u"Tavrin Chess 1.14"}, {3, u"TAVRINCHESS"}, {40018, u"Done"}, {40020, u"Cancel"},
        {40022, u"New"},           {40023, u"Menu"},    {40028, u"More"},
    };
    for (auto [id, text] : strings) {
        // Cleared for each id, so a string that fails to load compares as empty and not as the
        // text of the id before it.
        WCHAR buffer[100] = {};
        EXPECT_GT(LoadStringW(instance, id, buffer, 100), 0) << id;
        EXPECT_EQ(std::u16string(buffer), text) << id;
    }
}

TEST_F(Resources, EveryBitmapAndTheIconLoadWithTheirSizes) {
    for (const BitmapEntry& e : boardBitmapList) {
        HBITMAP b = LoadBitmapW(instance, MAKEINTRESOURCEW(e.number));
        // Fatal, because the size checks below mean nothing without a bitmap.
        ASSERT_NE(b, nullptr) << e.number;
        BITMAP info{};
        GetObjectW(b, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 16) << e.number;
        EXPECT_EQ(info.bmHeight, 16) << e.number;
        // A bitmap from LoadBitmapW belongs to the caller, so each one is deleted before the next
        // is loaded.
        DeleteObject(b);
    }
    for (const BitmapEntry& e : iconBitmapList) {
        HBITMAP b = LoadBitmapW(instance, MAKEINTRESOURCEW(e.number));
        ASSERT_NE(b, nullptr) << e.number;
        BITMAP info{};
        GetObjectW(b, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 12);
        EXPECT_EQ(info.bmHeight, 12);
        DeleteObject(b);
    }
    HBITMAP about = LoadBitmapW(instance, MAKEINTRESOURCEW(IDB_ABOUT));
    ASSERT_NE(about, nullptr);
    BITMAP info{};
    GetObjectW(about, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 102);
    EXPECT_EQ(info.bmHeight, 126);
    DeleteObject(about);
    EXPECT_NE(LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP_ICON)), nullptr);
    // The lookup must also be able to fail: if it gave a handle for any number, the null checks
    // above would prove nothing.
    EXPECT_EQ(LoadBitmapW(instance, MAKEINTRESOURCEW(118)), nullptr);  // no such bitmap
}

TEST_F(Resources, DialogTemplatesPlaceTheirControls) {
    // What one template item must hold. A null text means the item has no title at all; cls may
    // not be null, since a string is built from it below.
    struct Control {
        WORD id;
        const char16_t* cls;
        const char16_t* text;
        short x, y, cx, cy;
    };
    // Controls are compared by index, so their order here must be the order in the template.
    struct Dialog {
        int id;
        const char16_t* caption;
        short cx, cy;
        std::vector<Control> controls;
    };
    const Dialog dialogs[] = {
        {103, nullptr, 91, 55, {}},
        {156,
         u"View settings",
         104,
         90,
         {{0xFFFF, u"STATIC", u"Width", 4, 2, 21, 8},
          {1001, u"EDIT", nullptr, 36, 0, 40, 12},
          {0xFFFF, u"STATIC", u"Height", 4, 15, 21, 8},
          {1002, u"EDIT", nullptr, 36, 13, 40, 12},
          {0xFFFF, u"STATIC", u"Weight", 4, 27, 24, 8},
          {1003, u"LISTBOX", nullptr, 29, 26, 47, 11},
          {1004, u"BUTTON", u"Italic", 4, 39, 31, 10},
          {1010, u"BUTTON", u"Show history", 4, 49, 57, 10}}},
        {157,
         u"Game settings",
         96,
         90,
         {{0xFFFF, u"STATIC", u"Time", 7, 7, 21, 8},
          {1005, u"LISTBOX", nullptr, 30, 7, 42, 9},
          {0xFFFF, u"STATIC", u"Depth", 7, 19, 23, 8},
          {1006, u"LISTBOX", nullptr, 30, 19, 42, 9}}},
        {161,
         u"New piece",
         84,
         90,
         {{1007, u"LISTBOX", nullptr, 7, 22, 56, 13}, {0xFFFF, u"STATIC", u"Choose new piece", 7, 7, 70, 8}}},
    };
    // Compares contents, not addresses. Null equals only null: a missing title does not match an
    // empty one.
    auto same = [](const char16_t* a, const char16_t* b) {
        return (a == nullptr || b == nullptr) ? a == b : std::u16string(a) == b;
    };
    for (const Dialog& d : dialogs) {
        HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(d.id), RT_DIALOG);
        ASSERT_NE(found, nullptr) << d.id;
        const auto* t = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(instance, found)));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(same(t->title, d.caption)) << d.id;
        EXPECT_EQ(t->cx, d.cx);
        EXPECT_EQ(t->cy, d.cy);
        // WS_CAPTION is made of two bits, so the masked style is compared with the whole mask; a
        // test for nonzero would pass with just one of them set.
        EXPECT_EQ(t->style & (WS_POPUP | WS_CAPTION), DWORD(WS_POPUP | WS_CAPTION));
        EXPECT_EQ(t->pointSize, 8);
        EXPECT_EQ(std::u16string(t->typeFace), u"System");
        // Fatal, because the loop indexes the template's items by the expected count and would
        // read past the end of a shorter template.
        ASSERT_EQ(t->cdit, d.controls.size()) << d.id;
        for (size_t i = 0; i < d.controls.size(); ++i) {
            const DLGITEMTEMPLATE& item = t->items[i];
            const Control& c = d.controls[i];
            EXPECT_EQ(item.id, c.id) << d.id << " control " << i;
            EXPECT_TRUE(same(item.windowClass, c.cls)) << d.id << " control " << i;
            EXPECT_TRUE(same(item.title, c.text)) << d.id << " control " << i;
            EXPECT_EQ(item.x, c.x);
            EXPECT_EQ(item.y, c.y);
            EXPECT_EQ(item.cx, c.cx);
            EXPECT_EQ(item.cy, c.cy);
            const std::u16string cls = c.cls;
            // The least style bits for each class; further bits are allowed. A STATIC requires 0,
            // which any style satisfies. BS_AUTOCHECKBOX is the value 3, so a BUTTON needs both
            // low bits.
            const DWORD required = cls == u"EDIT"      ? DWORD(ES_NUMBER | ES_AUTOHSCROLL)
                                   : cls == u"LISTBOX" ? DWORD(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT)
                                   : cls == u"BUTTON"  ? DWORD(BS_AUTOCHECKBOX)
                                                       : DWORD(0);
            EXPECT_EQ(item.style & required, required) << d.id << " control " << i;
        }
    }
}

TEST_F(Resources, MenusAndAcceleratorsLoad) {
    for (int id : {158, 159, 160, 162}) {
        HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(id));
        EXPECT_NE(menu, nullptr) << id;
        // A missing menu is reported with its id and the loop goes on to the others, so only a
        // real handle may be destroyed.
        if (menu) DestroyMenu(menu);
    }
    EXPECT_NE(LoadAcceleratorsW(instance, MAKEINTRESOURCEW(3)), nullptr);
}

}  // namespace
