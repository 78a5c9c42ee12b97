// The demo program on the headless back end: what its window shows, its keys and its clock, in
// both colour modes, and the screen saved as a PNG.
#include <stb_image.h>

#include <cstdio>

#include "demo.h"
#include "fixture.h"

namespace platform_test {
namespace {

class DemoTest : public LayerTest {
  protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_TRUE(demo::startUp(GetModuleHandleW(nullptr)));
        ht::runUntilIdle();
    }
};

TEST_F(DemoTest, WindowShowsTheBitmapsComposedThroughAFourBitBitmap) {
    // The 4-bit squares bitmap at screen (10, 36): blue, yellow and silver quarters, one black pixel.
    EXPECT_EQ(ht::pixel(11, 37), ht::rgb(0, 0, 255));
    EXPECT_EQ(ht::pixel(22, 48), ht::rgb(255, 255, 0));
    EXPECT_EQ(ht::pixel(22, 37), ht::rgb(192, 192, 192));
    EXPECT_EQ(ht::pixel(13, 48), ht::rgb(0, 0, 0));
    // The monochrome bitmap beside it: a black bar on white.
    EXPECT_EQ(ht::pixel(26 + 3, 38 + 3), ht::rgb(0, 0, 0));
    EXPECT_EQ(ht::pixel(26 + 8, 38 + 3), ht::rgb(255, 255, 255));
    // The title bar and the menu bar.
    EXPECT_EQ(ht::pixel(235, 2), ht::rgb(0, 0, 128));
    EXPECT_EQ(ht::pixel(200, 310), ht::rgb(192, 192, 192));
}

TEST_F(DemoTest, ArrowKeyReleasesMoveTheCursorFrame) {
    EXPECT_EQ(ht::pixel(11, 67), ht::rgb(250, 0, 0));
    ht::pressKeys({VK_RIGHT, VK_DOWN});
    ht::runUntilIdle();
    EXPECT_EQ(demo::state.keyUps, 2);
    EXPECT_EQ(ht::pixel(11, 67), ht::rgb(255, 255, 255));
    EXPECT_EQ(ht::pixel(27, 83), ht::rgb(250, 0, 0));
    ht::pressKeys({VK_LEFT, VK_LEFT, VK_LEFT, VK_UP, VK_UP});
    ht::runUntilIdle();
    EXPECT_EQ(ht::pixel(11, 67), ht::rgb(250, 0, 0)) << "the cursor stops at the edge";
}

TEST_F(DemoTest, ClockTicksOnlyWhileTheWindowIsActive) {
    ht::runFor(3000);
    EXPECT_EQ(demo::state.ticks, 3);
    ht::setDesktopFocus(false);
    ht::runFor(3000);
    EXPECT_EQ(demo::state.ticks, 3);
    ht::setDesktopFocus(true);
    ht::runFor(1000);
    EXPECT_EQ(demo::state.ticks, 4);
}

TEST_F(DemoTest, SavedPngHoldsTheFrameBuffer) {
    std::string path = ::testing::TempDir() + "platform-demo.png";
    ASSERT_TRUE(ht::savePng(path));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(w, 240);
    ASSERT_EQ(h, 320);
    auto frame = ht::frame();
    int differing = 0;
    for (int i = 0; i < w * h; ++i) {
        uint32_t png = (uint32_t(data[3 * i]) << 16) | (uint32_t(data[3 * i + 1]) << 8) | data[3 * i + 2];
        differing += png != frame[size_t(i)];
    }
    stbi_image_free(data);
    std::remove(path.c_str());
    EXPECT_EQ(differing, 0);
}

TEST_F(DemoTest, RunWinMainEndsWithTheQuitCode) {
    ht::stop();
    ASSERT_TRUE(ht::start());
    ht::keyDown(VK_CONTROL);
    ht::pressKey('Q');  // the accelerator's command 1 destroys the window, which quits
    ht::keyUp(VK_CONTROL);
    EXPECT_EQ(ht::runWinMain(demo::run), 0);
    EXPECT_FALSE(IsWindow(demo::state.window));
}

class SixteenColourDemoTest : public DemoTest {
    ht::Options options() override { return {.sixteenColours = true}; }
};

TEST_F(SixteenColourDemoTest, EveryScreenPixelIsAPaletteColour) {
    const uint32_t palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                  0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                  0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (uint32_t p : ht::frame())
        ASSERT_NE(std::find(std::begin(palette), std::end(palette), p), std::end(palette));
    EXPECT_EQ(ht::pixel(11, 67), ht::rgb(255, 0, 0)) << "the red cursor pen on the 16-colour screen";
}

}  // namespace
}  // namespace platform_test
