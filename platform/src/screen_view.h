// How the 240 x 320 screen appears in a window: turned a quarter for landscape displays, scaled by
// a whole number with square pixels and centred, black around it. The same turn applies to the
// direction keys and the mouse, so that a direction moves things that way on the display.
#pragma once

#include <cstdint>

#include "handheld.h"

namespace hh {

struct ScreenView {
    int rotation = 0;  // clockwise quarter turns in degrees: 0, 90 or 270
    int scale = 1;
    int left = 0;  // where the picture starts in the window
    int top = 0;
};

bool isValidRotation(int degrees);
int turnedWidth(int rotation);   // the picture's width on the display: 240 or 320
int turnedHeight(int rotation);  // 320 or 240
// The largest whole scale at which the turned screen fits width x height; 0 when none does.
int fittingScale(int rotation, int width, int height);
// A window's scale when none was asked for: the larger of 2 and 1 at which the turned screen fits
// the display's usable area (width x height), else 1.
int defaultWindowScale(int rotation, int usableWidth, int usableHeight);
ScreenView centredView(int rotation, int scale, int width, int height);

// Draws the screen (0x00RRGGBB, 240 x 320) into a 32-bit 0x00RRGGBB target of width x height
// whose rows are pitch pixels apart: black outside the picture, each pixel a scale x scale block.
void drawScreenView(const ScreenView& view, const uint32_t* screen, uint32_t* target, int width, int height,
                    int pitch);
// The screen point under a window point; false when the point lies outside the picture.
bool windowToScreen(const ScreenView& view, int x, int y, int& screenX, int& screenY);
// The same, clamped to the screen's edge for points outside.
void windowToScreenClamped(const ScreenView& view, int x, int y, int& screenX, int& screenY);
// The direction key that moves things on the screen the way the given key points on the display.
UINT turnDirectionKey(int rotation, UINT key);

}  // namespace hh
