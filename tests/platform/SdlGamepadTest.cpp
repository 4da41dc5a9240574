// The gamepad through SDL's game-controller interface, with a virtual pad that SDL
// attaches as it would a real one: hot-plugging, and each control giving the same
// actions as the key it stands for.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/ScriptedInput.h"
#include "platform/SdlGamepad.h"

using namespace scripted;

namespace {
class VirtualPad {
public:
    VirtualPad() {
        deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
        if (deviceIndex >= 0) joystick = SDL_JoystickOpen(deviceIndex);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return joystick != nullptr; }
    void unplug() {
        if (joystick == nullptr) return;
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(deviceIndex);
        joystick = nullptr;
    }
    void button(SDL_GameControllerButton which, bool down) {
        SDL_JoystickSetVirtualButton(joystick, which, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis which, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, which, value); }
    void release() {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) button(static_cast<SDL_GameControllerButton>(b), false);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) axis(static_cast<SDL_GameControllerAxis>(a), restingValue(a));
    }

private:
    static Sint16 restingValue(int axis) {
        const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        return trigger ? SDL_JOYSTICK_AXIS_MIN : 0;
    }

    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

class Gamepad : public InputFixture {
protected:
    Gamepad() {
        started = pad->start();
        input.attachGamepad(*pad);
    }
    // The pad closes its controller before the subsystem goes, which would free it.
    ~Gamepad() override {
        virtualPad.reset();
        pad.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void plugIn() {
        virtualPad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(virtualPad->plugged()) << SDL_GetError();
        deliverEvents();
    }

    // What the frame loop does between frames: SDL takes in the pad's changes, and the
    // device events reach the pad.
    void deliverEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) pad->handleDeviceEvent(event);
    }

    void padFrame(const std::function<void(VirtualPad&)>& hold, const std::vector<std::uint8_t>& keys = {}) {
        virtualPad->release();
        hold(*virtualPad);
        deliverEvents();
        frame(keys);
    }

    std::optional<SdlGamepad> pad{std::in_place};
    bool started = false;
    std::unique_ptr<VirtualPad> virtualPad;
};

struct ControlCase {
    const char* name;
    std::function<void(VirtualPad&)> hold;
    std::uint8_t key;   ///< the key the control stands for
};

class PadControls : public Gamepad, public ::testing::WithParamInterface<ControlCase> {};

// Raw axis values of the virtual pad. A stick reads as it is set; a trigger's whole
// raw range (-32768 to 32767) is its travel from rest to fully pulled, as on real pads.
constexpr Sint16 kPastHalf = 20000;
constexpr Sint16 kStickUnderHalf = 15000;
constexpr Sint16 kTriggerUnderHalf = -3000;
}  // namespace

// Each control is held for three frames after a pause, then let go: the actions are
// those of holding its key, frame for frame (launches included, by the same clock).
TEST_P(PadControls, GiveTheSameActionsAsTheirKey) {
    ASSERT_TRUE(started) << SDL_GetError();
    plugIn();
    const ControlCase& c = GetParam();
    pause();
    for (int i = 0; i < 3; ++i) frame({c.key});
    frame({});
    const std::vector<Action> byKey = controls.actions;
    ASSERT_FALSE(byKey.empty()) << "the key acts on the game";
    controls.actions.clear();
    controls.frame = 0;
    pause();
    for (int i = 0; i < 3; ++i) padFrame(c.hold);
    padFrame([](VirtualPad&) {});
    EXPECT_EQ(controls.actions, byKey);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PadControls,
    ::testing::Values(
        ControlCase{"LeftShoulder", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true); },
                    KeyCode::leftShift},
        ControlCase{"LeftTrigger", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kPastHalf); },
                    KeyCode::leftShift},
        ControlCase{"RightShoulder", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true); },
                    KeyCode::rightShift},
        ControlCase{"RightTrigger", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kPastHalf); },
                    KeyCode::rightShift},
        ControlCase{"AChargesAndLaunches", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_A, true); },
                    KeyCode::space},
        ControlCase{"DpadLeft", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); }, KeyCode::z},
        ControlCase{"StickLeft", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_LEFTX, -kPastHalf); }, KeyCode::z},
        ControlCase{"DpadRight", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); },
                    KeyCode::slash},
        ControlCase{"StickRight", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_LEFTX, kPastHalf); }, KeyCode::slash},
        ControlCase{"StartIsANewGame", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_START, true); },
                    KeyCode::n}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Start with a shoulder button starts an extended game for as long as Start is held,
// whichever button goes first; Start alone is a classic game again.
TEST_F(Gamepad, StartWithAShoulderButtonIsANewExtendedGame) {
    ASSERT_TRUE(started) << SDL_GetError();
    plugIn();
    const auto startWith = [](SDL_GameControllerButton shoulder) {
        return [shoulder](VirtualPad& p) {
            p.button(SDL_CONTROLLER_BUTTON_START, true);
            p.button(shoulder, true);
        };
    };
    const auto startAlone = [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_START, true); };
    padFrame(startWith(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    padFrame(startAlone);
    padFrame([](VirtualPad&) {});
    padFrame(startWith(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    padFrame([](VirtualPad&) {});
    padFrame(startAlone);
    const std::vector<Action> expected = {{0, Kind::left}, {0, Kind::newExtendedGame}, {1, Kind::newExtendedGame},
                                          {3, Kind::right}, {3, Kind::newExtendedGame}, {5, Kind::newGame}};
    EXPECT_EQ(controls.actions, expected);
}

TEST_F(Gamepad, BackShowsTheHelpWhileHeld) {
    ASSERT_TRUE(started) << SDL_GetError();
    plugIn();
    padFrame([](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_BACK, true); });
    EXPECT_TRUE(input.isHelpShown());
    padFrame([](VirtualPad&) {});
    EXPECT_FALSE(input.isHelpShown());
}

TEST_F(Gamepad, TriggersAndTheStickUnderHalfWayDoNothing) {
    ASSERT_TRUE(started) << SDL_GetError();
    plugIn();
    padFrame([](VirtualPad& p) {
        p.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerUnderHalf);
        p.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerUnderHalf);
        p.axis(SDL_CONTROLLER_AXIS_LEFTX, -kStickUnderHalf);
    });
    EXPECT_TRUE(controls.actions.empty());
}

TEST_F(Gamepad, APadPulledOutMidGameLeavesTheKeyboardPlaying) {
    ASSERT_TRUE(started) << SDL_GetError();
    plugIn();
    ASSERT_TRUE(pad->isPlugged());
    padFrame([](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true); });
    virtualPad->unplug();
    deliverEvents();
    EXPECT_FALSE(pad->isPlugged());
    frame({KeyCode::rightShift});
    const std::vector<Action> expected = {{0, Kind::left}, {1, Kind::right}};
    EXPECT_EQ(controls.actions, expected);
    plugIn();
    EXPECT_TRUE(pad->isPlugged()) << "plugged in again during play";
}
