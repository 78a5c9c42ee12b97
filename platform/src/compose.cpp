// Composing the screen: the shell's title bar on top, then every visible top-level window from
// the bottom of the z-order up (menu bars are top-level windows at the bottom of the screen).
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

void drawTitleBar(Surface& screen) {
    Surface bar(ScreenWidth, TopBarHeight, screen.bpp, screen.encode(TitleBackground));
    Canvas c;
    c.surface = &bar;
    c.clip = RECT{0, 0, ScreenWidth, TopBarHeight};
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
    for (int y = 0; y < TopBarHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) screen.setRaw(x, y, bar.raw(x, y));
}
}  // namespace

void composeScreen() {
    Layer& l = layer();
    Surface screen(ScreenWidth, ScreenHeight, l.sixteenColours ? 4 : 24, l.sixteenColours ? 0 : Black);
    for (HWND h : zOrder()) {
        Window* w = windowOf(h);
        if (!w || !w->visible || !w->surface) continue;
        const Surface& s = *w->surface;
        for (int y = 0; y < s.height; ++y) {
            int sy = int(w->rect.top) + y;
            if (sy < 0 || sy >= ScreenHeight) continue;
            for (int x = 0; x < s.width; ++x) {
                int sx = int(w->rect.left) + x;
                if (sx < 0 || sx >= ScreenWidth) continue;
                screen.setRaw(sx, sy, screen.bpp == s.bpp ? s.raw(x, y) : screen.encode(s.rgbAt(x, y)));
            }
        }
    }
    drawTitleBar(screen);
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
        l.screen.pixels[size_t(i)] = screen.decode(screen.px[size_t(i)]);
    l.screenDirty = false;
}

void presentIfDirty() {
    Layer& l = layer();
    if (!l.screenDirty || !l.backend) return;
    composeScreen();
    l.backend->present(l.screen);
    if (l.backend) l.backend->setTitle(windowOf(titleWindow()) ? windowOf(titleWindow())->text : u"");
    if (!l.dumpFramePath.empty()) {
        std::string temporary = l.dumpFramePath + ".tmp";
        if (savePngFile(temporary, l.screen.pixels.data(), ScreenWidth, ScreenHeight))
            std::rename(temporary.c_str(), l.dumpFramePath.c_str());
    }
}

}  // namespace hh
