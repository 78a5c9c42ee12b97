// A player's clock and the two groups of settings of the game.
#pragma once

#include <handheld.h>

#include <cstdint>
#include <limits>

// Counters that a loaded game may start anywhere stop at their largest value instead of
// overflowing.
inline void countUp(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

class GameClock {
  public:
    GameClock() = default;
    virtual ~GameClock() = default;

    // totalSeconds as hh:mm:ss into out (at least 9 units). The line below the board has room
    // for two hour digits, so a total of 100 hours or more is shown as 99:59:59; a negative
    // total as 00:00:00.
    int32_t format(WCHAR* out) const;
    void tick() {
        countUp(totalSeconds);
        countUp(moveSeconds);
    }

    int32_t totalSeconds = 0;  // time used in this game
    int32_t moveSeconds = 0;   // seconds counted towards the time per move
};

class GameSettings {
  public:
    GameSettings() = default;
    virtual ~GameSettings() = default;

    int32_t timePerMove = 15;  // seconds
    int32_t depth = 8;         // plies, 1 to 12
};

class ViewSettings {
  public:
    ViewSettings();
    virtual ~ViewSettings() = default;

    LOGFONTW font;  // of the clock line and the status line
};
