// Game controllers through SDL's game controller API, with virtual pads made by SDL's virtual
// joystick API: a game played with the d-pad and A only, a second pad plugged in (and the first
// pulled out) in mid-game, the stick's dead zone, the keyboard-like repeat of held buttons, and a
// mapping given in SDL_GAMECONTROLLERCONFIG.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/board/position.h"
#include "platform/src/gamepad.h"
#include "tests/app/app_fixture.h"
#include "tests/support/posix_shims.h"

namespace {

using hh::GamepadInput;
using hh::InputEvent;
using hh::InputKind;

// A virtual pad with every button and axis of SDL's standard controller.
struct VirtualPad {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

class Gamepads : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        pads.reserve(8);
        initSdl();
    }
    void TearDown() override {
        input.reset();
        for (VirtualPad& pad : pads) unplug(pad);
        SDL_Quit();
        AppTest::TearDown();
    }
    void initSdl() {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");  // only the virtual pads, none of the machine's
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        input = std::make_unique<GamepadInput>();
    }

    VirtualPad& plugIn() {
        VirtualPad pad;
        pad.deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(pad.deviceIndex, 0) << SDL_GetError();
        pad.joystick = SDL_JoystickOpen(pad.deviceIndex);
        EXPECT_NE(pad.joystick, nullptr) << SDL_GetError();
        pads.push_back(pad);
        deliver();
        return pads.back();
    }
    // Pulls a pad out; returns the input its going made.
    std::deque<InputEvent> unplug(VirtualPad& pad) {
        if (!pad.joystick) return {};
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick);
        SDL_JoystickClose(pad.joystick);
        pad.joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        return input ? deliver() : std::deque<InputEvent>{};
    }

    // SDL's events so far, through the controller input, into the program's input queue.
    std::deque<InputEvent> deliver(uint64_t now = 0) {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        std::deque<InputEvent> out;
        SDL_Event e;
        while (SDL_PollEvent(&e)) input->translate(e, now, out);
        return out;
    }
    void play(const std::deque<InputEvent>& events) {
        for (const InputEvent& e : events) hh::layer().input.push_back(e);
        handheld::test::runUntilIdle();
    }
    void button(VirtualPad& pad, SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad.joystick, b, down ? 1 : 0);
    }
    void pressButton(VirtualPad& pad, SDL_GameControllerButton b) {
        button(pad, b, true);
        play(deliver());
        button(pad, b, false);
        play(deliver());
    }
    // Moves the cursor with the d-pad from where it is to a square such as "e2".
    void padCursorTo(VirtualPad& pad, const char* square) {
        const int column = square[0] - 'a', row = '8' - square[1];
        while (chessApp.view.cursorColumn < column) pressButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        while (chessApp.view.cursorColumn > column) pressButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        while (chessApp.view.cursorRow < row) pressButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        while (chessApp.view.cursorRow > row) pressButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    }
    void padMove(VirtualPad& pad, const char* move) {
        const std::string m = move;
        padCursorTo(pad, m.substr(0, 2).c_str());
        pressButton(pad, SDL_CONTROLLER_BUTTON_A);
        padCursorTo(pad, m.substr(2, 2).c_str());
        pressButton(pad, SDL_CONTROLLER_BUTTON_A);
    }
    int pieceOn(const char* square) const { return pos.board[(square[1] - '1') * 8 + (square[0] - 'a')]; }

    std::unique_ptr<GamepadInput> input;
    std::vector<VirtualPad> pads;
};

TEST_F(Gamepads, AGameIsPlayedWithTheDPadAndAAndASecondPadPluggedInMidGame) {
    startProgram();
    setDepth(1);
    VirtualPad& first = plugIn();
    EXPECT_EQ(input->openCount(), 1);

    padMove(first, "e2e4");
    waitForComputer();
    EXPECT_EQ(chessApp.plyCount, 2);
    EXPECT_EQ(pieceOn("e4"), Pawn);
    EXPECT_EQ(pieceOn("e2"), 0);

    // A second pad arrives; the first goes while its d-pad is held: the held key is let go.
    VirtualPad& second = plugIn();
    EXPECT_EQ(input->openCount(), 2);
    button(pads[0], SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    std::deque<InputEvent> held = deliver();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].kind, InputKind::KeyDown);
    play(held);
    EXPECT_TRUE(hh::keyIsDown(VK_LEFT));
    const std::deque<InputEvent> gone = unplug(first);
    EXPECT_EQ(input->openCount(), 1);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].kind, InputKind::KeyUp);
    EXPECT_EQ(gone[0].key, UINT(VK_LEFT));
    play(gone);
    EXPECT_FALSE(hh::keyIsDown(VK_LEFT));

    padMove(second, "d2d4");
    waitForComputer();
    EXPECT_EQ(chessApp.plyCount, 4);
    EXPECT_EQ(pieceOn("d4"), Pawn);
    EXPECT_EQ(status(), PromptText);
}

// What a list of events holds, in a form that reads well in a failure: "+38 -38" is VK_UP
// (0x26) down, then up.
std::string keyText(char sign, UINT key) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%u", sign, key);
    return text;
}
std::string down(UINT key) {
    return keyText('+', key);
}
std::string up(UINT key) {
    return keyText('-', key);
}
std::string keys(const std::deque<InputEvent>& events) {
    std::string text;
    for (const InputEvent& e : events) {
        if (!text.empty()) text += ' ';
        text += keyText(e.kind == InputKind::KeyDown ? '+' : e.kind == InputKind::KeyUp ? '-' : '?', e.key);
    }
    return text;
}

TEST_F(Gamepads, AHeldButtonRepeatsAfterTheKeyboardsDelayAtItsRate) {
    VirtualPad& pad = plugIn();
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(keys(deliver(1000)), down(VK_RIGHT));
    std::deque<InputEvent> out;
    input->repeat(1000 + GamepadInput::RepeatDelayMs - 1, out);
    EXPECT_EQ(keys(out), "");
    EXPECT_EQ(input->msUntilRepeat(1000), int(GamepadInput::RepeatDelayMs));
    input->repeat(1000 + GamepadInput::RepeatDelayMs, out);
    EXPECT_EQ(keys(out), down(VK_RIGHT));
    out.clear();
    input->repeat(1000 + GamepadInput::RepeatDelayMs + GamepadInput::RepeatIntervalMs - 1, out);
    EXPECT_EQ(keys(out), "");
    input->repeat(1000 + GamepadInput::RepeatDelayMs + GamepadInput::RepeatIntervalMs, out);
    EXPECT_EQ(keys(out), down(VK_RIGHT));
    out.clear();
    // A loop that was busy for seconds gets one repeat, not a burst.
    input->repeat(9000, out);
    EXPECT_EQ(keys(out), down(VK_RIGHT));
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(keys(deliver(9010)), up(VK_RIGHT));
    EXPECT_EQ(input->msUntilRepeat(9010), -1);
    out.clear();
    input->repeat(20000, out);
    EXPECT_EQ(keys(out), "");
}

TEST_F(Gamepads, TheStickPressesOneKeyPerPushOutsideItsDeadZone) {
    VirtualPad& pad = plugIn();
    struct Step {
        int x, y;
        std::string expected;
    };
    const Step steps[] = {
        {3000, 0, ""},                                      // resting wobble
        {15000, -2000, ""},                                 // not yet pushed
        {20000, 3000, down(VK_RIGHT)},                      // pushed right
        {32767, 0, ""},                                     // further: still the same press
        {12000, 0, ""},                                     // eased off, still pushed
        {9000, 0, up(VK_RIGHT)},                            // let go
        {-300, -20000, down(VK_UP)},                        // up
        {22000, -26000, ""},                                // up is still the stronger way
        {26000, -20000, up(VK_UP) + " " + down(VK_RIGHT)},  // now right is
        {0, 32767, up(VK_RIGHT) + " " + down(VK_DOWN)},
        {-32768, 0, up(VK_DOWN) + " " + down(VK_LEFT)},
        {0, 0, up(VK_LEFT)},
    };
    for (const Step& step : steps) {
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, Sint16(step.x));
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, Sint16(step.y));
        EXPECT_EQ(keys(deliver()), step.expected) << "stick at " << step.x << ", " << step.y;
    }
}

TEST_F(Gamepads, ButtonsAreTheHandheldsKeysAndDirectionsTurnWithThePicture) {
    VirtualPad& pad = plugIn();
    const struct {
        SDL_GameControllerButton button;
        UINT upright, turned90, turned270;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP, VK_LEFT, VK_RIGHT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT, VK_UP, VK_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT, VK_DOWN, VK_UP},
        {SDL_CONTROLLER_BUTTON_A, VK_RETURN, VK_RETURN, VK_RETURN},
        {SDL_CONTROLLER_BUTTON_B, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE},
        {SDL_CONTROLLER_BUTTON_BACK, VK_F1, VK_F1, VK_F1},
        {SDL_CONTROLLER_BUTTON_START, VK_F2, VK_F2, VK_F2},
    };
    for (const auto& b : buttons) {
        const std::pair<int, UINT> turns[] = {{0, b.upright}, {90, b.turned90}, {270, b.turned270}};
        for (const auto& [rotation, key] : turns) {
            input->setRotation(rotation);
            button(pad, b.button, true);
            const std::string pressed = keys(deliver());
            button(pad, b.button, false);
            EXPECT_EQ(pressed + " " + keys(deliver()), down(key) + " " + up(key))
                << "button " << b.button << " at " << rotation;
        }
    }
    // Buttons without a key of the handheld do nothing.
    input->setRotation(0);
    button(pad, SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(keys(deliver()), "");
    button(pad, SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_EQ(keys(deliver()), "");
}

TEST_F(Gamepads, AKeyHeldByTheDPadAndTheStickGoesUpWithTheLastOfThem) {
    VirtualPad& pad = plugIn();
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(keys(deliver()), down(VK_RIGHT));
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(keys(deliver()), "");
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(keys(deliver()), "");
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(keys(deliver()), up(VK_RIGHT));
}

// A pad SDL knows no mapping for is no game controller until SDL_GAMECONTROLLERCONFIG names it.
TEST_F(Gamepads, AMappingInTheEnvironmentMakesAnUnknownPadPlayable) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Entries of SDL's mapping format leave out the GUID's name checksum (bytes 2 and 3).
    SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(index);
    id.data[2] = id.data[3] = 0;
    char guid[64];
    SDL_JoystickGetGUIDString(id, guid, sizeof guid);
    const bool knownAtFirst = SDL_IsGameController(index);
    SDL_JoystickDetachVirtual(index);
    input.reset();
    SDL_Quit();
    ASSERT_FALSE(knownAtFirst) << "SDL maps this pad by itself";

    // Button 3 is the pad's A, button 7 its d-pad right.
    const std::string mapping = std::string(guid) +
                                ",Four-button pad,a:b3,b:b2,back:b1,start:b0,dpup:b4,dpdown:b5,dpleft:b6,"
                                "dpright:b7,leftx:a0,lefty:a1,";
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    initSdl();
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    VirtualPad pad;
    pad.deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 0);
    pad.joystick = SDL_JoystickOpen(pad.deviceIndex);
    pads.push_back(pad);
    deliver();
    EXPECT_TRUE(SDL_IsGameController(pad.deviceIndex));
    EXPECT_EQ(input->openCount(), 1);
    SDL_JoystickSetVirtualButton(pad.joystick, 3, 1);
    SDL_JoystickSetVirtualButton(pad.joystick, 7, 1);
    EXPECT_EQ(keys(deliver()), down(VK_RETURN) + " " + down(VK_RIGHT));
}

}  // namespace
