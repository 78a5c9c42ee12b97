// Resources: embedded BMP files decoded like an independent decoder does, strings, dialogs.
#include <stb_image.h>

#include <string>

#include "fixture.h"

namespace platform_test {
namespace {

// Checks the resource calls of the platform layer against data embedded in the test program.
// Bitmaps are loaded by number, selected into a memory DC and read back pixel by pixel, with
// stb_image decoding the same file from disk as the reference. The other tests look up strings and
// dialog templates, and cover what comes back when a number, a name or the data is no good.
class ResourceTest : public LayerTest {};

TEST_F(ResourceTest, LoadedBitmapsMatchAnIndependentDecoderPixelForPixel) {
    const struct {
        UINT id;
        const char* file;
        // Expected depth of the loaded bitmap: the palette file must come out at 24 bits, the
        // monochrome one must stay at 1.
        int bpp;
    } cases[] = {{201, "201-palette4.bmp", 24}, {202, "202-mono.bmp", 1}, {203, "203-true24.bmp", 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        int w = 0, h = 0, n = 0;
        // The last argument makes stb_image deliver three bytes per pixel whatever the file holds,
        // so one index formula serves all three cases.
        unsigned char* expected =
            stbi_load((std::string(TEST_BITMAPS) + "/" + c.file).c_str(), &w, &h, &n, 3);
        ASSERT_NE(expected, nullptr);
        HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        GetObjectW(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, w);
        EXPECT_EQ(info.bmHeight, h);
        EXPECT_EQ(info.bmBitsPixel, c.bpp);
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = expected + 3 * (y * w + x);
                ASSERT_EQ(GetPixel(dc, x, y), RGB(p[0], p[1], p[2])) << x << "," << y;
            }
        // The DC goes first, because a bitmap should not be deleted while a DC still has it
        // selected.
        DeleteDC(dc);
        DeleteObject(bitmap);
        stbi_image_free(expected);
    }
}

TEST_F(ResourceTest, BrokenOrMissingBitmapsAreRefused) {
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(204)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(9999)), nullptr);
    EXPECT_EQ(LoadBitmapW(nullptr, u"named"), nullptr);
}

TEST_F(ResourceTest, StringsAreCopiedTerminatedAndTruncated) {
    WCHAR buffer[100];
    EXPECT_EQ(LoadStringW(nullptr, 3, buffer, 100), 10);
    EXPECT_EQ(std::u16string(buffer), u"TAVRINDEMO");
    // The capacity includes the terminator: 5 leaves room for four characters, and the returned
    // length leaves the terminator out.
    EXPECT_EQ(LoadStringW(nullptr, 3, buffer, 5), 4);
    EXPECT_EQ(std::u16string(buffer), u"TAVR");
    // A missing string must also empty the buffer, which still holds TAVR from the call before.
    EXPECT_EQ(LoadStringW(nullptr, 4242, buffer, 100), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(ResourceTest, DialogTemplatesAreFoundByNumber) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(700), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    auto dialog = static_cast<LPCDLGTEMPLATEW>(LoadResource(nullptr, found));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->cx, 104);
    EXPECT_EQ(dialog->cdit, 5);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(701), RT_DIALOG), nullptr);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, nullptr, nullptr, 0), -1);
}

}  // namespace
}  // namespace platform_test
