#pragma once
// Test stand-ins for the input devices and the game: devices that return what the
// test scripted, controls that record every action with its frame, and a clock the
// test moves by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "input/GameControls.h"
#include "input/Input.h"
#include "platform/Clock.h"
#include "platform/InputDevices.h"

namespace scripted {

// What a device will do; it outlives the device, which the Input owns.
struct DeviceScript {
    DeviceSetup setup = DeviceSetup::ready;
    DeviceStatus status = DeviceStatus::ok;   ///< the result of every read
    bool acquireSucceeds = true;
    int acquires = 0;
    bool released = false;
};

struct KeyboardScript : DeviceScript {
    KeyStates keys{};
    void hold(const std::vector<std::uint8_t>& held) {
        keys.fill(0);
        for (std::uint8_t code : held) keys[code] = kKeyDownBit;
    }
};

struct MouseScript : DeviceScript {
    MouseState state;
    void move(std::int32_t x, std::int32_t y, bool leftButton) {
        state.x = x;
        state.y = y;
        state.buttons[0] = leftButton ? kKeyDownBit : 0;
    }
};

template <typename Base, typename Script, typename State>
class Device final : public Base {
public:
    explicit Device(Script& deviceScript) : script(deviceScript) {}
    ~Device() override { script.released = true; }
    DeviceSetup setUp() override { return script.setup; }
    bool acquire() override {
        ++script.acquires;
        return script.acquireSucceeds;
    }
    DeviceStatus read(State& out) override;

private:
    Script& script;
};

template <>
inline DeviceStatus Device<KeyboardDevice, KeyboardScript, KeyStates>::read(KeyStates& out) {
    if (script.status == DeviceStatus::ok) out = script.keys;
    return script.status;
}

template <>
inline DeviceStatus Device<MouseDevice, MouseScript, MouseState>::read(MouseState& out) {
    if (script.status == DeviceStatus::ok) out = script.state;
    return script.status;
}

using Keyboard = Device<KeyboardDevice, KeyboardScript, KeyStates>;
using Mouse = Device<MouseDevice, MouseScript, MouseState>;

struct System final : InputSystem {
    bool starts = true;
    bool keyboardCanBeMade = true;
    bool mouseCanBeMade = true;
    bool mouseAskedFor = false;
    bool keyboardAskedFor = false;
    KeyboardScript keyboard;
    MouseScript mouse;

    bool start() override { return starts; }
    std::unique_ptr<KeyboardDevice> createKeyboard() override {
        keyboardAskedFor = true;
        return keyboardCanBeMade ? std::make_unique<Keyboard>(keyboard) : nullptr;
    }
    std::unique_ptr<MouseDevice> createMouse() override {
        mouseAskedFor = true;
        return mouseCanBeMade ? std::make_unique<Mouse>(mouse) : nullptr;
    }
};

enum class Kind { left, right, nudge, launch, newGame, newExtendedGame, quit, yaw, pitch, resetView, fullscreen };

struct Action {
    int frame;
    Kind kind;
    float amount = 0.0f;   ///< nudge: the impulse's x; launch: power; yaw, pitch: radians
};

inline bool operator==(const Action& a, const Action& b) {
    return a.frame == b.frame && a.kind == b.kind && a.amount == b.amount;
}

inline std::ostream& operator<<(std::ostream& out, const Action& a) {
    static const char* const names[] = {"left",  "right", "nudge",     "launch",    "newGame",   "newExtendedGame",
                                        "quit",  "yaw",   "pitch",     "resetView", "fullscreen"};
    return out << "{frame " << a.frame << ", " << names[static_cast<int>(a.kind)] << ", " << a.amount << "}";
}

struct Recorder final : GameControls {
    int frame = 0;
    std::vector<Action> actions;

    void pressLeftFlipper() override { add(Kind::left); }
    void pressRightFlipper() override { add(Kind::right); }
    void nudge(const Vector3& impulse) override {
        EXPECT_EQ(impulse.y, 0.0f);
        EXPECT_EQ(impulse.z, 0.0f);
        add(Kind::nudge, impulse.x);
    }
    void launch(float power) override { add(Kind::launch, power); }
    void newGame() override { add(Kind::newGame); }
    void newExtendedGame() override { add(Kind::newExtendedGame); }
    void quit() override { add(Kind::quit); }
    void addYaw(float radians) override { add(Kind::yaw, radians); }
    void addPitch(float radians) override { add(Kind::pitch, radians); }
    void resetView() override { add(Kind::resetView); }
    void toggleFullscreen() override { add(Kind::fullscreen); }
    // Counted apart from the actions, whose lists the key tests compare whole.
    void toggleSound() override { soundToggleFrames.push_back(frame); }
    void tiltBegan() override { tiltFrames.push_back(frame); }
    std::vector<int> soundToggleFrames;
    std::vector<int> tiltFrames;

    int count(Kind kind) const {
        int n = 0;
        for (const Action& a : actions) n += a.kind == kind ? 1 : 0;
        return n;
    }

private:
    void add(Kind kind, float amount = 0.0f) { actions.push_back({frame, kind, amount}); }
};

// Installs a hand-moved millisecond clock for its lifetime.
class ManualClock {
public:
    ManualClock() {
        now = 0;
        setClockSource(read);
    }
    ~ManualClock() { setClockSource(nullptr); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advance(std::int64_t millis) { now += millis; }

private:
    static std::int64_t read() { return now; }
    static inline std::int64_t now = 0;
};

// One frame of the game loop is 34 ms on the millisecond clock.
inline constexpr std::int64_t kFrameMillis = 34;

// An Input with scripted devices, recorded controls and the manual clock (installed
// before the Input, whose stopwatches start at construction).
class InputFixture : public ::testing::Test {
protected:
    InputFixture() { input.initDevices(system); }

    // One frame's command keys with the given keys held, then the rest of the frame.
    void frame(const std::vector<std::uint8_t>& held) {
        system.keyboard.hold(held);
        input.handleCommandKeys();
        clock.advance(kFrameMillis);
        ++controls.frame;
    }

    // More than the tilt window passes without input: the next tilt frame starts afresh.
    void pause() { clock.advance(3100); }

    ManualClock clock;
    System system;
    Recorder controls;
    Input input{controls};
};

}  // namespace scripted
