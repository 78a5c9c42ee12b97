// Game controllers as the handheld's keys, through SDL's game controller API (so every pad SDL
// knows, SDL_GAMECONTROLLERCONFIG and SDL's own mapping database included): the d-pad and the
// left stick are the four direction keys, A the action key, B Back, Back/Select and Start the
// two soft keys. Pads may come and go while the program runs.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <map>

#include "layer.h"

namespace hh {

class GamepadInput {
  public:
    // Held keys repeat like a desktop keyboard's: the X server's default delay and rate.
    static constexpr uint64_t RepeatDelayMs = 660;
    static constexpr uint64_t RepeatIntervalMs = 40;
    // The stick presses a direction beyond PressZone and lets it go inside ReleaseZone (the gap
    // keeps a wobbling stick from pressing twice).
    static constexpr int PressZone = 16000;
    static constexpr int ReleaseZone = 10000;

    GamepadInput() = default;
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;
    ~GamepadInput();

    // Handles one SDL event if it concerns game controllers (true), appending key input.
    bool translate(const SDL_Event& e, uint64_t now, std::deque<InputEvent>& out);
    // Appends the repeats that are due by now.
    void repeat(uint64_t now, std::deque<InputEvent>& out);
    // Milliseconds until the next repeat is due, or -1 when no key is held.
    int msUntilRepeat(uint64_t now) const;
    // Direction keys turn with the picture (see screen_view.h).
    void setRotation(int degrees) { rotation = degrees; }
    int openCount() const { return int(pads.size()); }

  private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        UINT stickKey = 0;  // the direction the stick presses now, as an untuned key
    };
    struct Held {
        uint64_t nextRepeat;
        int count;  // buttons and sticks holding the key down
    };

    void press(UINT key, bool down, uint64_t now, std::deque<InputEvent>& out);
    void stickMoved(Pad& pad, uint64_t now, std::deque<InputEvent>& out);
    void releaseAll(SDL_JoystickID id, uint64_t now, std::deque<InputEvent>& out);

    std::map<SDL_JoystickID, Pad> pads;
    std::map<std::pair<SDL_JoystickID, int>, UINT> buttonsDown;  // pad and button -> key sent
    std::map<UINT, Held> held;                                   // turned keys now down
    int rotation = 0;
};

// The handheld key of a controller button, untuned; 0 for buttons the game does not use.
UINT keyForButton(int button);

}  // namespace hh
