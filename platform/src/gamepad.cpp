// Game controller buttons and sticks turned into key presses with keyboard-like repeat.
#include "gamepad.h"

#include <algorithm>
#include <cstdlib>

#include "screen_view.h"

namespace hh {

UINT keyForButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return VK_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return VK_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return VK_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return VK_RIGHT;
        case SDL_CONTROLLER_BUTTON_A:
            return VK_RETURN;
        case SDL_CONTROLLER_BUTTON_B:
            return VK_ESCAPE;
        case SDL_CONTROLLER_BUTTON_BACK:  // left of Start: the left soft key
            return VK_F1;
        case SDL_CONTROLLER_BUTTON_START:
            return VK_F2;
        default:
            return 0;
    }
}

GamepadInput::~GamepadInput() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
}

bool GamepadInput::translate(const SDL_Event& e, uint64_t now, std::deque<InputEvent>& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // The event names a device index; the pad's events name its instance id.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) return true;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads.count(id)) {
                SDL_GameControllerClose(c);  // opened already (added at start-up and announced)
            } else {
                pads[id].controller = c;
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads.find(e.cdevice.which);
            if (it == pads.end()) return true;
            releaseAll(it->first, now, out);
            SDL_GameControllerClose(it->second.controller);
            pads.erase(it);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!pads.count(e.cbutton.which)) return true;
            const auto slot = std::make_pair(e.cbutton.which, int(e.cbutton.button));
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                const UINT key = keyForButton(e.cbutton.button);
                if (!key || buttonsDown.count(slot)) return true;
                buttonsDown[slot] = turnDirectionKey(rotation, key);
                press(buttonsDown[slot], true, now, out);
            } else if (auto it = buttonsDown.find(slot); it != buttonsDown.end()) {
                press(it->second, false, now, out);
                buttonsDown.erase(it);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads.find(e.caxis.which);
            if (it == pads.end()) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stickMoved(it->second, now, out);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        default:
            return false;
    }
}

// The stick presses the direction of its stronger axis once it leaves the press zone, and keeps
// it until it comes back inside the release zone or clearly points another way.
void GamepadInput::stickMoved(Pad& pad, uint64_t now, std::deque<InputEvent>& out) {
    const int x = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
    const int ax = std::abs(x), ay = std::abs(y);
    UINT wanted = 0;
    if (std::max(ax, ay) >= PressZone)
        wanted = ax >= ay ? (x < 0 ? VK_LEFT : VK_RIGHT) : (y < 0 ? VK_UP : VK_DOWN);
    else if (pad.stickKey && std::max(ax, ay) >= ReleaseZone)
        wanted = pad.stickKey;  // still pushed, though less
    if (wanted == pad.stickKey) return;
    if (pad.stickKey) press(turnDirectionKey(rotation, pad.stickKey), false, now, out);
    pad.stickKey = wanted;
    if (wanted) press(turnDirectionKey(rotation, wanted), true, now, out);
}

void GamepadInput::releaseAll(SDL_JoystickID id, uint64_t now, std::deque<InputEvent>& out) {
    for (auto it = buttonsDown.begin(); it != buttonsDown.end();) {
        if (it->first.first != id) {
            ++it;
            continue;
        }
        press(it->second, false, now, out);
        it = buttonsDown.erase(it);
    }
    Pad& pad = pads[id];
    if (pad.stickKey) press(turnDirectionKey(rotation, pad.stickKey), false, now, out);
    pad.stickKey = 0;
}

// A key held by several buttons (two pads, or d-pad and stick) goes down with the first and up
// with the last, as one key.
void GamepadInput::press(UINT key, bool down, uint64_t now, std::deque<InputEvent>& out) {
    auto it = held.find(key);
    if (down) {
        if (it != held.end()) {
            ++it->second.count;
            return;
        }
        held[key] = Held{now + RepeatDelayMs, 1};
        out.push_back(InputEvent{InputKind::KeyDown, key});
        return;
    }
    if (it == held.end() || --it->second.count > 0) return;
    held.erase(it);
    out.push_back(InputEvent{InputKind::KeyUp, key});
}

void GamepadInput::repeat(uint64_t now, std::deque<InputEvent>& out) {
    for (auto& [key, h] : held) {
        if (h.nextRepeat > now) continue;
        out.push_back(InputEvent{InputKind::KeyDown, key});
        // A loop that was busy for a while gets one repeat, not a burst of them.
        h.nextRepeat = std::max(h.nextRepeat + RepeatIntervalMs, now + 1);
    }
}

int GamepadInput::msUntilRepeat(uint64_t now) const {
    int soonest = -1;
    for (const auto& [key, h] : held) {
        const int in = h.nextRepeat <= now ? 0 : int(h.nextRepeat - now);
        if (soonest < 0 || in < soonest) soonest = in;
    }
    return soonest;
}

}  // namespace hh
