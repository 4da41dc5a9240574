// Setting up the devices and recovering from lost ones, through scripted devices.

#include <gtest/gtest.h>

#include <string>

#include "input/ScriptedInput.h"
#include "platform/DebugChannel.h"

using namespace scripted;

namespace {
// Every way the set-up can end: which step fails, the line written, and which
// devices the game is left with.
struct SetupCase {
    const char* name;
    // Changes the scripted system before set-up runs. A plain function pointer is enough because
    // the lambdas in the table capture nothing.
    void (*breakStep)(System&);
    // The whole text expected, so a second line written after the first failure would fail the
    // test too.
    const char* message;
    bool keyboardPresent;
    // Tells whether set-up got as far as the mouse. It is false for the keyboard failures, which
    // end the set-up before that step.
    bool mouseAskedFor;
    bool mousePresent;
};

// Builds its own system and input because a step has to be broken before initDevices runs. The
// recorder is declared before the input, which is constructed from it.
class DeviceSetUp : public ::testing::TestWithParam<SetupCase> {
protected:
    ManualClock clock;
    System system;
    Recorder controls;
    Input input{controls};
};
}  // namespace

TEST_P(DeviceSetUp, StopsAtTheFirstFailingStep) {
    const SetupCase& c = GetParam();
    c.breakStep(system);
    DebugCapture capture;
    input.initDevices(system);
    EXPECT_EQ(capture.text(), c.message);
    // Polling is how the test learns whether a device was kept: without one the poll returns
    // false.
    EXPECT_EQ(input.pollKeyboard(), c.keyboardPresent);
    EXPECT_EQ(system.mouseAskedFor, c.mouseAskedFor);
    EXPECT_EQ(input.pollMouse(), c.mousePresent);
    // A device whose set-up failed is given up at once.
    const bool keyboardMade = system.keyboardAskedFor && system.keyboardCanBeMade;
    const bool mouseMade = system.mouseAskedFor && system.mouseCanBeMade;
    // A release is expected only for a device that was made and then not kept. With KeyboardFormat
    // the keyboard exists but its set-up fails, so it must be released; with NoKeyboard nothing
    // was made and nothing may be released.
    EXPECT_EQ(system.keyboard.released, keyboardMade && !c.keyboardPresent);
    EXPECT_EQ(system.mouse.released, mouseMade && !c.mousePresent);
}

// The cases follow the order of the set-up steps. A keyboard failure leaves the game with neither
// device, while a mouse failure leaves the keyboard working. NoKeyboard and KeyboardFormat expect
// the same line, so only the release check tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Steps, DeviceSetUp,
    ::testing::Values(
        SetupCase{"AllGoesThrough", [](System&) {}, "", true, true, true},
        SetupCase{"NoInputSystem", [](System& s) { s.starts = false; }, "Failed to initialize input\n", false,
                  false, false},
        SetupCase{"NoKeyboard", [](System& s) { s.keyboardCanBeMade = false; }, "Failed to set keyboard format\n",
                  false, false, false},
        SetupCase{"KeyboardFormat", [](System& s) { s.keyboard.setup = DeviceSetup::dataFormatFailed; },
                  "Failed to set keyboard format\n", false, false, false},
        SetupCase{"KeyboardCoopLevel", [](System& s) { s.keyboard.setup = DeviceSetup::cooperativeLevelFailed; },
                  "Failed to set keyboard coop level\n", false, false, false},
        SetupCase{"KeyboardAcquire", [](System& s) { s.keyboard.setup = DeviceSetup::acquireFailed; },
                  "Failed to acquire keyboard\n", false, false, false},
        SetupCase{"NoMouse", [](System& s) { s.mouseCanBeMade = false; }, "Failed to create mouse\n", true, true,
                  false},
        SetupCase{"MouseFormat", [](System& s) { s.mouse.setup = DeviceSetup::dataFormatFailed; },
                  "Failed to create mouse format\n", true, true, false},
        SetupCase{"MouseCoopLevel", [](System& s) { s.mouse.setup = DeviceSetup::cooperativeLevelFailed; },
                  "Failed to set mouse coop level\n", true, true, false},
        SetupCase{"MouseAcquire", [](System& s) { s.mouse.setup = DeviceSetup::acquireFailed; },
                  "Failed to acquire mouse\n", true, true, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(InputWithoutDevices, EveryFrameRunsAndNothingActsOrIsWritten) {
    ManualClock clock;
    System system;
    system.starts = false;
    Recorder controls;
    Input input(controls);
    input.initDevices(system);
    // Capturing starts after the set-up, whose failure writes a line of its own. What is checked
    // is that the frames that follow stay silent.
    DebugCapture capture;
    for (int i = 0; i < 5; ++i) {
        input.handleCommandKeys();
        input.updateMouseLook(800, 600);
        clock.advance(kFrameMillis);
    }
    EXPECT_TRUE(controls.actions.empty());
    EXPECT_EQ(capture.text(), "");
    EXPECT_FALSE(input.isLauncherCharging());
    EXPECT_FALSE(input.isHelpShown());
    EXPECT_FALSE(input.isTilted());
}

namespace {
// One way a poll can fail, with the line and the number of re-acquire attempts it should lead to.
struct PollCase {
    const char* name;
    bool mouse;                 ///< which device fails
    DeviceStatus status;
    // Decides whether a line is written for a lost device: a successful re-acquire is silent, a
    // failed one is reported.
    bool acquireSucceeds;
    const char* message;
    int acquires;               ///< re-acquire attempts expected
};

class PollFailure : public InputFixture, public ::testing::WithParamInterface<PollCase> {};
}  // namespace

TEST_P(PollFailure, WritesItsLineAndReportsNoReading) {
    const PollCase& c = GetParam();
    // The cast brings both branches to the common base type, so one reference can script either
    // device.
    DeviceScript& script = c.mouse ? static_cast<DeviceScript&>(system.mouse) : system.keyboard;
    script.status = c.status;
    script.acquireSucceeds = c.acquireSucceeds;
    DebugCapture capture;
    // The poll reports no reading even when the re-acquire succeeds: that frame is lost, and data
    // comes with a later poll.
    EXPECT_FALSE(c.mouse ? input.pollMouse() : input.pollKeyboard());
    EXPECT_EQ(capture.text(), c.message);
    EXPECT_EQ(script.acquires, c.acquires);
    script.acquires = 0;
    // Failing on, frame after frame, writes nothing more.
    EXPECT_FALSE(c.mouse ? input.pollMouse() : input.pollKeyboard());
    // The captured text keeps growing until it is cleared, so a repeated line would show here as
    // the message written twice.
    EXPECT_EQ(capture.text(), c.message);
    // The device is polled again on the next frame and delivers once it can; a new
    // spell of failures is reported again.
    script.status = DeviceStatus::ok;
    // A successful poll ends the spell of failures. Without it the next failure would count as the
    // same spell and write nothing.
    EXPECT_TRUE(c.mouse ? input.pollMouse() : input.pollKeyboard());
    script.status = c.status;
    // Cleared so that the last check sees only the line of the new spell.
    capture.clear();
    EXPECT_FALSE(c.mouse ? input.pollMouse() : input.pollKeyboard());
    EXPECT_EQ(capture.text(), c.message);
}

// A lost device and one not acquired are handled alike, with one attempt to get it back. Another
// error makes no attempt, even though the script would let it succeed, and writes its line at
// once. Keyboard and mouse follow the same rules with their own texts.
INSTANTIATE_TEST_SUITE_P(
    Statuses, PollFailure,
    ::testing::Values(
        PollCase{"KeyboardLostAndBack", false, DeviceStatus::inputLost, true, "", 1},
        PollCase{"KeyboardLostForNow", false, DeviceStatus::inputLost, false,
                 "Failed to reacquire keyboard while polling\n", 1},
        PollCase{"KeyboardNotAcquired", false, DeviceStatus::notAcquired, false,
                 "Failed to reacquire keyboard while polling\n", 1},
        PollCase{"KeyboardOtherError", false, DeviceStatus::otherError, true, "Keyobard lost while polling\n", 0},
        PollCase{"MouseLostAndBack", true, DeviceStatus::inputLost, true, "", 1},
        PollCase{"MouseLostForNow", true, DeviceStatus::inputLost, false, "Failed to reacquire mouse when polling\n",
                 1},
        PollCase{"MouseNotAcquired", true, DeviceStatus::notAcquired, false,
                 "Failed to reacquire mouse when polling\n", 1},
        PollCase{"MouseOtherError", true, DeviceStatus::otherError, true, "Mouse lost while polling\n", 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });
