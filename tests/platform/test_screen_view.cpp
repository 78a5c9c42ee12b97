// The turned and scaled picture of the screen: where a window point lands on the screen, how the
// largest scale is chosen, and that drawing puts every screen pixel where the mouse finds it.
#include <gtest/gtest.h>

#include <vector>

#include "screen_view.h"

namespace {

using namespace hh;

// Checks the geometry between a 240 by 320 screen and the window that shows it turned by 0, 90 or
// 270 degrees. fittingScale picks a whole factor, centredView turns it into a placed view, and
// windowToScreen maps a window point back through that view. The last test ties drawing and
// mapping together by asking, for each window pixel, which screen pixel should be there.
TEST(ScreenView, TheLargestWholeScaleThatFitsIsChosenAndCentred) {
    const struct {
        // A quarter turn swaps the sides. For 90 degrees in 800x480 the picture is 320x240, both
        // sides allow factor 2, and the 640 pixels used leave (800 - 640) / 2 = 80 on the left.
        int rotation, width, height, scale, left, top;
    } cases[] = {
        {90, 640, 480, 2, 0, 0},      {270, 320, 240, 1, 0, 0}, {0, 480, 640, 2, 0, 0},
        {0, 800, 600, 1, 280, 140},   {90, 800, 480, 2, 80, 0}, {0, 320, 240, 0, 0, 0},
        {90, 1920, 1080, 4, 320, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " turned " << c.rotation);
        EXPECT_EQ(fittingScale(c.rotation, c.width, c.height), c.scale);
        // Scale 0 means that even the unscaled picture does not fit, so there is no view to
        // centre.
        if (c.scale == 0) continue;
        const ScreenView v = centredView(c.rotation, c.scale, c.width, c.height);
        EXPECT_EQ(v.left, c.left);
        EXPECT_EQ(v.top, c.top);
    }
}

// Without --scale the window takes 2 where it fits the display's usable area, else 1; a
// display too small even for 1 is refused before (the message names the turn that would fit).
TEST(ScreenView, AWindowWithoutAScaleFitsTheUsableArea) {
    const struct {
        int rotation, width, height, scale;
    } cases[] = {
        {0, 640, 480, 1},    {0, 640, 452, 1},   {90, 320, 240, 1}, {270, 320, 240, 1}, {0, 480, 640, 2},
        {0, 480, 639, 1},    {0, 479, 700, 1},   {90, 640, 480, 2}, {90, 640, 452, 1},  {0, 1920, 1050, 2},
        {90, 1920, 1050, 2}, {0, 3840, 2100, 2}, {0, 200, 200, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultWindowScale(c.rotation, c.width, c.height), c.scale)
            << c.width << "x" << c.height << " turned " << c.rotation;
}

TEST(ScreenView, WindowPointsMapToTheScreenPointTheyShow) {
    // At 90 degrees the screen's top edge is on the right: its top-left corner is the picture's
    // top-right corner.
    const struct {
        int rotation, x, y;
        bool inside;
        // Worked at 90 degrees and scale 2: window point (400, 240) less the left border of 80 is
        // (320, 240), halved (160, 120), which gives screenX 120 and screenY 319 - 160 = 159.
        int screenX, screenY;
    } cases[] = {
        {90, 80 + 639, 0, true, 0, 0}, {90, 80, 0, true, 0, 319},
        {90, 80, 479, true, 239, 319}, {90, 80 + 2 * 160, 2 * 120, true, 120, 159},
        {90, 79, 10, false, 0, 0},     {90, 80 + 640, 10, false, 0, 0},
        {270, 80, 0, true, 239, 0},    {270, 80 + 639, 479, true, 0, 319},
        {0, 80, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        const ScreenView v = centredView(c.rotation, 2, c.rotation ? 800 : 480, c.rotation ? 480 : 640);
        // The unturned case replaces the centred view with one starting 200 pixels from the left,
        // so that x = 80 falls on the border.
        const ScreenView shifted = c.rotation ? v : ScreenView{0, 2, 200, 0};
        int sx = -1, sy = -1;
        EXPECT_EQ(windowToScreen(shifted, c.x, c.y, sx, sy), c.inside)
            << c.rotation << " " << c.x << "," << c.y;
        if (!c.inside) continue;
        EXPECT_EQ(sx, c.screenX) << c.rotation << " " << c.x << "," << c.y;
        EXPECT_EQ(sy, c.screenY) << c.rotation << " " << c.x << "," << c.y;
    }
    int sx, sy;
    // A point right of and above the picture is pulled to its top-right corner, which at 90
    // degrees shows screen point (0, 0).
    windowToScreenClamped(centredView(90, 2, 800, 480), 5000, -20, sx, sy);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
}

TEST(ScreenView, EveryDrawnPixelIsTheOneTheMouseFindsThere) {
    std::vector<uint32_t> screen(240 * 320);
    // Multiplying by an odd number and keeping 24 bits gives each of the 76800 pixels a different
    // value, so a picture shifted by a single pixel is noticed.
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    for (int rotation : {0, 90, 270}) {
        // The pitch exceeds the width by four pixels, which drawing must leave at the fill value.
        const int width = 700, height = 700, pitch = 704;
        std::vector<uint32_t> target(size_t(pitch) * height, 0xABCDEF);
        const ScreenView v = centredView(rotation, 2, width, height);
        drawScreenView(v, screen.data(), target.data(), width, height, pitch);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < pitch; ++x) {
                int sx, sy;
                const uint32_t shown = target[size_t(y) * pitch + x];
                if (x >= width)
                    wrong += shown != 0xABCDEF;  // past the row's end: untouched
                else if (windowToScreen(v, x, y, sx, sy))
                    wrong += shown != screen[size_t(sy) * 240 + sx];
                else
                    wrong += shown != 0;  // the black border
            }
        EXPECT_EQ(wrong, 0) << "turned " << rotation;
    }
}

}  // namespace
