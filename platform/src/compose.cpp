// Composing the screen: the shell's title bar on top, then every visible top-level window from
// the bottom of the z-order up (menu bars are top-level windows at the bottom of the screen).
#include <algorithm>
#include <filesystem>

#include "gdi_internal.h"

namespace hh {

namespace {
constexpr uint32_t TitleBackground = 0x000080;

HWND titleWindow() {
    Layer& l = layer();
    Window* w = windowOf(l.active);
    while (w && w->text.empty() && windowOf(w->owner)) w = windowOf(w->owner);
    return w ? w->handle : nullptr;
}

// Drawn straight onto the screen's top rows, clipped to them.
void drawTitleBar(Surface& screen) {
    Canvas c;
    c.surface = &screen;
    c.clip = RECT{0, 0, ScreenWidth, TopBarHeight};
    fillRect(c, c.clip, TitleBackground);
    Window* active = windowOf(layer().active);
    Window* titled = windowOf(titleWindow());
    int right = ScreenWidth;
    if (active && active->doneButton) {
        // The "ok" button of full-screen dialogs.
        fillRect(c, RECT{ScreenWidth - 30, 4, ScreenWidth - 4, TopBarHeight - 4}, White);
        LOGFONTW lf{};
        lf.lfHeight = 13;
        lf.lfWeight = FW_BOLD;
        TextFace* face = faceFor(lf);
        int w = textWidth(face, u"ok");
        drawTextLine(c, face, ScreenWidth - 17 - w / 2, (TopBarHeight - faceHeight(face)) / 2, u"ok",
                     TitleBackground, White, false);
        right = ScreenWidth - 34;
    }
    if (titled) {
        LOGFONTW lf{};
        lf.lfHeight = 14;
        lf.lfWeight = FW_BOLD;
        TextFace* face = faceFor(lf);
        c.clip.right = right;
        drawTextLine(c, face, 6, (TopBarHeight - faceHeight(face)) / 2, titled->text, White, TitleBackground,
                     false);
    }
}

// Copies a window's pixels onto the screen, converting them when the depths differ.
void drawWindow(Surface& screen, const Window& w) {
    const Surface& s = *w.surface;
    const int ox = int(w.rect.left), oy = int(w.rect.top);
    const int left = std::max(0, -ox), right = std::min(s.width, ScreenWidth - ox);
    if (left >= right) return;
    Encoder encode(screen.bpp);
    for (int y = std::max(0, -oy); y < std::min(s.height, ScreenHeight - oy); ++y) {
        const uint32_t* in = s.row(y);
        uint32_t* out = screen.row(oy + y);
        if (screen.bpp == s.bpp)
            std::copy(in + left, in + right, out + ox + left);
        else
            for (int x = left; x < right; ++x) out[ox + x] = encode(s.decode(in[x]));
    }
}
}  // namespace

void composeScreen() {
    Layer& l = layer();
    // Kept between compositions so that each one allocates nothing.
    static Surface screen;
    screen.width = ScreenWidth;
    screen.height = ScreenHeight;
    screen.bpp = l.sixteenColours ? 4 : 24;
    screen.px.assign(size_t(ScreenWidth) * ScreenHeight, l.sixteenColours ? 0 : Black);
    for (HWND h : zOrder()) {
        Window* w = windowOf(h);
        if (w && w->visible && w->surface) drawWindow(screen, *w);
    }
    drawTitleBar(screen);
    if (screen.bpp == 24)
        std::copy(screen.px.begin(), screen.px.end(), l.screen.pixels.begin());
    else
        for (size_t i = 0; i < screen.px.size(); ++i) l.screen.pixels[i] = paletteColour(screen.px[i]);
    l.screenDirty = false;
}

void presentIfDirty() {
    Layer& l = layer();
    if (!l.screenDirty || !l.backend) return;
    composeScreen();
    l.backend->present(l.screen);
    if (l.backend) l.backend->setTitle(windowOf(titleWindow()) ? windowOf(titleWindow())->text : u"");
    // The window system shows the icon of the class of the active window or of its owner.
    for (Window* w = windowOf(l.active); w && l.backend; w = windowOf(w->owner)) {
        if (!w->cls || !w->cls->icon) continue;
        if (const handheld::BitmapResource* icon = iconBitmap(w->cls->icon)) l.backend->setIcon(*icon);
        break;
    }
    if (!l.dumpFramePath.empty()) {
        std::string temporary = l.dumpFramePath + ".tmp";
        if (savePngFile(temporary, l.screen.pixels.data(), ScreenWidth, ScreenHeight)) {
#if defined(_WIN32)
            // Windows' rename() never replaces a file; the library's rename does.
            std::error_code ignored;
            std::filesystem::rename(temporary, l.dumpFramePath, ignored);
#else
            std::rename(temporary.c_str(), l.dumpFramePath.c_str());
#endif
        }
    }
}

}  // namespace hh
