// The turned, scaled and centred picture of the screen, and the input turned back to match.
#include "screen_view.h"

#include <algorithm>

#include "layer.h"

namespace hh {

namespace {
// The screen pixel shown at picture point (x, y) of the turned (unscaled) picture.
void pictureToScreen(int rotation, int x, int y, int& screenX, int& screenY) {
    switch (rotation) {
        case 90:  // the screen's top edge is on the display's right
            screenX = y;
            screenY = ScreenHeight - 1 - x;
            break;
        case 270:  // the screen's top edge is on the display's left
            screenX = ScreenWidth - 1 - y;
            screenY = x;
            break;
        default:
            screenX = x;
            screenY = y;
            break;
    }
}
}  // namespace

bool isValidRotation(int degrees) {
    return degrees == 0 || degrees == 90 || degrees == 270;
}

int turnedWidth(int rotation) {
    return rotation == 0 ? ScreenWidth : ScreenHeight;
}

int turnedHeight(int rotation) {
    return rotation == 0 ? ScreenHeight : ScreenWidth;
}

int fittingScale(int rotation, int width, int height) {
    return std::max(0, std::min(width / turnedWidth(rotation), height / turnedHeight(rotation)));
}

int defaultWindowScale(int rotation, int usableWidth, int usableHeight) {
    return std::clamp(fittingScale(rotation, usableWidth, usableHeight), 1, 2);
}

ScreenView centredView(int rotation, int scale, int width, int height) {
    ScreenView v;
    v.rotation = rotation;
    v.scale = std::max(1, scale);
    v.left = std::max(0, (width - turnedWidth(rotation) * v.scale) / 2);
    v.top = std::max(0, (height - turnedHeight(rotation) * v.scale) / 2);
    return v;
}

void drawScreenView(const ScreenView& view, const uint32_t* screen, uint32_t* target, int width, int height,
                    int pitch) {
    const int s = view.scale;
    const int pictureWidth = turnedWidth(view.rotation), pictureHeight = turnedHeight(view.rotation);
    const int columns = std::clamp((width - view.left) / s, 0, pictureWidth);
    const int rows = std::clamp((height - view.top) / s, 0, pictureHeight);
    for (int y = 0; y < height; ++y)
        std::fill(target + size_t(y) * pitch, target + size_t(y) * pitch + width, 0);
    for (int py = 0; py < rows; ++py) {
        uint32_t* first = target + size_t(view.top + py * s) * pitch + view.left;
        for (int px = 0; px < columns; ++px) {
            int sx, sy;
            pictureToScreen(view.rotation, px, py, sx, sy);
            std::fill(first + px * s, first + (px + 1) * s, screen[size_t(sy) * ScreenWidth + sx]);
        }
        for (int copy = 1; copy < s; ++copy)
            std::copy(first, first + columns * s, first + size_t(copy) * pitch);
    }
}

bool windowToScreen(const ScreenView& view, int x, int y, int& screenX, int& screenY) {
    const int px = x - view.left, py = y - view.top;
    if (px < 0 || py < 0) return false;
    if (px / view.scale >= turnedWidth(view.rotation) || py / view.scale >= turnedHeight(view.rotation))
        return false;
    pictureToScreen(view.rotation, px / view.scale, py / view.scale, screenX, screenY);
    return true;
}

void windowToScreenClamped(const ScreenView& view, int x, int y, int& screenX, int& screenY) {
    const int maxX = view.left + turnedWidth(view.rotation) * view.scale - 1;
    const int maxY = view.top + turnedHeight(view.rotation) * view.scale - 1;
    windowToScreen(view, std::clamp(x, view.left, maxX), std::clamp(y, view.top, maxY), screenX, screenY);
}

UINT turnDirectionKey(int rotation, UINT key) {
    // Clockwise order of the directions; a turn of the picture by 90 degrees clockwise makes the
    // display's right the screen's up.
    static constexpr UINT clockwise[] = {VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT};
    const int quarters = rotation / 90;
    for (int i = 0; i < 4; ++i)
        if (clockwise[i] == key) return clockwise[(i + 4 - quarters) % 4];
    return key;
}

}  // namespace hh
