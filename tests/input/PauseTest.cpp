// Pausing: what stands still while paused (the game's keys, the launcher charge, the
// tilt timers), what still acts (quitting, the window keys), and how it ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/ScriptedInput.h"

using namespace scripted;

namespace {
using Keys = std::vector<std::uint8_t>;
constexpr std::uint8_t kP = KeyCode::p;
constexpr std::uint8_t kZ = KeyCode::z;
constexpr std::uint8_t kLeftShift = KeyCode::leftShift;

class Pausing : public InputFixture {
protected:
    // Pauses, lets seconds of wall-clock time pass in paused frames, and resumes.
    void pauseFor(std::int64_t millis) {
        frame({kP});
        frame({});
        ASSERT_TRUE(input.isPaused());
        clock.advance(millis);
        frame({});
        frame({kP});
        ASSERT_FALSE(input.isPaused());
    }
};
}  // namespace

TEST_F(Pausing, PKeyPausesAndResumesAndTheGameKeysWaitMeanwhile) {
    frame({kP});
    EXPECT_TRUE(input.isPaused());
    frame({kP});   // still the same press
    frame({kZ, KeyCode::n, KeyCode::space, KeyCode::h});
    EXPECT_TRUE(input.isPaused());
    EXPECT_FALSE(input.isLauncherCharging());
    EXPECT_FALSE(input.isHelpShown());
    frame({kP, kZ});
    EXPECT_FALSE(input.isPaused());
    const std::vector<Action> expected = {{3, Kind::nudge, 1.0f}, {3, Kind::yaw, -0.052359834f}};
    EXPECT_EQ(controls.actions, expected);
}

TEST_F(Pausing, TheLauncherChargeStandsStill) {
    frame({KeyCode::space});
    clock.advance(466);   // half a second held
    frame({KeyCode::space, kP});
    clock.advance(10000);
    frame({KeyCode::space});
    EXPECT_FLOAT_EQ(input.launcherCharge(), 0.5f);
    frame({KeyCode::space, kP});
    frame({});   // released after the pause
    ASSERT_EQ(controls.actions.size(), 1u);
    EXPECT_EQ(controls.actions[0].kind, Kind::launch);
    EXPECT_FLOAT_EQ(controls.actions[0].amount, (0.5f + 0.034f) * 50.0f);
}

// Without the hold, ten seconds would forgive the count (more than the 3 s window).
TEST_F(Pausing, TheTiltCountIsNotForgivenWhilePaused) {
    pause();
    for (int i = 0; i < 8; ++i) frame({kZ});   // one short of the limit
    pauseFor(10000);
    frame({kZ});
    frame({});
    EXPECT_TRUE(input.isTilted());
}

TEST_F(Pausing, ATiltDoesNotRunOutWhilePaused) {
    pause();
    for (int i = 0; i < 10; ++i) frame({kZ});
    ASSERT_TRUE(input.isTilted());
    pauseFor(10000);
    frame({kLeftShift});
    EXPECT_TRUE(input.isTilted());
    EXPECT_EQ(controls.count(Kind::left), 0);
}

TEST_F(Pausing, LosingTheFocusPausesAndOnlyAKeyResumes) {
    frame({KeyCode::space});
    input.onFocusLost();
    EXPECT_TRUE(input.isPaused());
    clock.advance(10000);
    EXPECT_FLOAT_EQ(input.launcherCharge(), 0.034f) << "the timers are held at once";
    for (int i = 0; i < 100; ++i) frame({});
    EXPECT_TRUE(input.isPaused()) << "never by itself";
    frame({kLeftShift});
    EXPECT_FALSE(input.isPaused());
    const std::vector<Action> expected = {{101, Kind::left}, {101, Kind::launch, 0.034f * 50.0f}};
    EXPECT_EQ(controls.actions, expected) << "the flipper that resumes also flips";
}

TEST_F(Pausing, LosingTheFocusWhilePausedKeepsThePause) {
    frame({kP});
    input.onFocusLost();
    frame({});
    frame({kP});
    EXPECT_FALSE(input.isPaused());
}

TEST_F(Pausing, AFlipperHeldWhenPausingMustBePressedAgainToResume) {
    frame({kLeftShift});
    frame({kLeftShift, kP});
    frame({kLeftShift});
    EXPECT_TRUE(input.isPaused());
    frame({});
    frame({KeyCode::rightShift});
    EXPECT_FALSE(input.isPaused());
}

TEST_F(Pausing, QuitTheWindowKeysAndTheSoundKeyStillActWhilePaused) {
    frame({kP});
    frame({KeyCode::f11});
    frame({KeyCode::f11});
    frame({KeyCode::home});
    frame({KeyCode::m});
    frame({KeyCode::escape});
    const std::vector<Action> expected = {{1, Kind::fullscreen}, {3, Kind::resetView}, {5, Kind::quit}};
    EXPECT_EQ(controls.actions, expected);
    EXPECT_EQ(controls.soundToggleFrames, std::vector<int>{4});
}

// Holding Z from rest counts frames 2 to 9 and tilts from the 10th; the warning comes
// once the count is over half its limit of 7.
TEST_F(InputFixture, TheTiltWarningShowsFromTheFifthFrameOfNudgingBeforeTheTilt) {
    pause();
    int firstWarned = 0;
    for (int number = 1; number <= 10 && !input.isTilted(); ++number) {
        frame({kZ});
        if (input.isTiltWarning() && firstWarned == 0) firstWarned = number;
    }
    EXPECT_EQ(firstWarned, 5);
    EXPECT_TRUE(input.isTilted());
}

TEST_F(InputFixture, NudgesTappedAfterLongGapsNeverWarn) {
    for (int tap = 0; tap < 20; ++tap) {
        pause();
        frame({kZ});
        frame({});
        EXPECT_FALSE(input.isTiltWarning());
    }
}
