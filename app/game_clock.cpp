/*
 * Turns a clock's total into hh:mm:ss text for display and gives new view settings their starting
 * font, 12 high and 4 wide.
 */
#include "app/game_clock.h"

#include <cstring>

namespace {

constexpr int32_t LargestShownTotal = 99 * 3600 + 59 * 60 + 59;

void writeTwoDigits(WCHAR* out, int32_t value) {
    out[0] = WCHAR(u'0' + value / 10);
    out[1] = WCHAR(u'0' + value % 10);
}

}  // namespace

int32_t GameClock::format(WCHAR* out) const {
    int32_t t = totalSeconds;
    if (t < 0) t = 0;
    if (t > LargestShownTotal) t = LargestShownTotal;
    const int32_t hours = t / 3600;
    // 3725 seconds make 1 hour, 62 - 60 = 2 minutes and 5 seconds: 01:02:05.
    const int32_t minutes = t / 60 - 60 * hours;
    const int32_t seconds = t % 60;
    writeTwoDigits(out, hours);
    out[2] = u':';
    writeTwoDigits(out + 3, minutes);
    out[5] = u':';
    writeTwoDigits(out + 6, seconds);
    out[8] = 0;
    return 0;
}

ViewSettings::ViewSettings() {
    std::memset(&font, 0, sizeof font);
    font.lfHeight = 12;
    font.lfWidth = 4;
}
