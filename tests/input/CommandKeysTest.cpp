/*
 * Drives the command keys of Input with scripted key states and a hand-moved clock, and compares
 * the calls that reach the game with exact lists of actions and frames. Each call of frame sets
 * the held keys, polls once, then moves the clock by 34 ms and the frame number by one. Frame
 * numbers therefore start at 0 in every test, and pause moves the clock alone. Tables of cases
 * cover the plain keys and the launcher's power, while the tilt tests share a helper that finds
 * the frame in which nudging locks the flippers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/ScriptedInput.h"
#include "platform/DebugChannel.h"

using namespace scripted;

namespace {
constexpr std::uint8_t kLeftShift = KeyCode::leftShift;
constexpr std::uint8_t kRightShift = KeyCode::rightShift;
constexpr std::uint8_t kZ = KeyCode::z;
constexpr std::uint8_t kSlash = KeyCode::slash;
// In radians, about 3 degrees. Actions are compared with exact float equality, so this must match
// the value that Input sends to the last bit.
constexpr float kViewTurn = 0.052359834f;

using Keys = std::vector<std::uint8_t>;

// The expected list is compared whole, so an extra action or another order within a frame fails
// the case too.
struct KeyCase {
    const char* name;
    std::vector<Keys> frames;      ///< the keys held at each frame's poll
    std::vector<Action> expected;
};

class CommandKeys : public InputFixture, public ::testing::WithParamInterface<KeyCase> {};
}  // namespace

TEST_P(CommandKeys, ActionsFollowTheKeys) {
    // Puts the clock beyond the tilt window, so the first nudge starts a fresh count; the frame
    // number stays 0.
    pause();
    for (const Keys& held : GetParam().frames) frame(held);
    EXPECT_EQ(controls.actions, GetParam().expected);
}

// Within a frame the order is fixed, whatever the order of the held keys: left before right, and
// nudges before turns of the view. Flippers, nudges and new games repeat while held, but the view
// turns only when Z or / goes down or comes up. The names become test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommandKeys,
    ::testing::Values(
        KeyCase{"HeldLeftShiftPressesEveryFrame",
                {{kLeftShift}, {kLeftShift}, {kLeftShift}, {}},
                {{0, Kind::left}, {1, Kind::left}, {2, Kind::left}}},
        KeyCase{"HeldRightShiftPressesEveryFrame",
                {{kRightShift}, {kRightShift, kLeftShift}},
                {{0, Kind::right}, {1, Kind::left}, {1, Kind::right}}},
        KeyCase{"HeldNStartsANewGameEveryFrame",
                {{KeyCode::n}, {KeyCode::n}, {KeyCode::n}},
                {{0, Kind::newGame}, {1, Kind::newGame}, {2, Kind::newGame}}},
        KeyCase{"HeldEStartsANewExtendedGameEveryFrame",
                {{KeyCode::e}, {KeyCode::e}, {}},
                {{0, Kind::newExtendedGame}, {1, Kind::newExtendedGame}}},
        KeyCase{"ZNudgesWhileHeldAndTurnsTheViewOnItsEdges",
                {{kZ}, {kZ}, {}},
                {{0, Kind::nudge, 1.0f}, {0, Kind::yaw, -kViewTurn}, {1, Kind::nudge, 1.0f}, {2, Kind::yaw, kViewTurn}}},
        KeyCase{"SlashNudgesTheOtherWayAndTurnsTheViewBack",
                {{kSlash}, {}},
                {{0, Kind::nudge, -1.0f}, {0, Kind::yaw, kViewTurn}, {1, Kind::yaw, -kViewTurn}}},
        KeyCase{"ZAndSlashTogetherNudgeBothWays",
                {{kZ, kSlash}},
                {{0, Kind::nudge, 1.0f}, {0, Kind::nudge, -1.0f}, {0, Kind::yaw, -kViewTurn}, {0, Kind::yaw, kViewTurn}}},
        KeyCase{"EscapeQuitsBeforeAnyOtherKeyActs",
                {{KeyCode::escape, kLeftShift, KeyCode::n, kZ}},
                {{0, Kind::quit}}},
        KeyCase{"QQuitsToo", {{kRightShift, KeyCode::q}}, {{0, Kind::quit}}},
        KeyCase{"HelpAndSpaceAloneActOnNothingElse", {{KeyCode::h}, {KeyCode::space}}, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(InputFixture, HelpShowsExactlyWhileHIsHeld) {
    frame({KeyCode::h});
    EXPECT_TRUE(input.isHelpShown());
    frame({KeyCode::h});
    EXPECT_TRUE(input.isHelpShown());
    frame({});
    EXPECT_FALSE(input.isHelpShown());
}

namespace {
// The power is 50 per second held: 500 ms gives 25, and 3000 ms gives the same 50 as 1000 ms.
struct LaunchCase {
    std::int64_t heldMillis;
    float power;
};

class LaunchPower : public InputFixture, public ::testing::WithParamInterface<LaunchCase> {};
}  // namespace

// The charge is the time between the poll that saw Space go down and the one that
// saw it come up, at the clock's millisecond resolution, capped at one second.
TEST_P(LaunchPower, ReleaseFiresWithTheHeldTime) {
    frame({KeyCode::space});
    EXPECT_TRUE(input.isLauncherCharging());
    // The first frame has already moved the clock by 34 ms, so only the rest is added; for the 34
    // ms case that is nothing.
    clock.advance(GetParam().heldMillis - kFrameMillis);
    frame({});
    EXPECT_FALSE(input.isLauncherCharging());
    ASSERT_EQ(controls.actions.size(), 1u);
    EXPECT_EQ(controls.actions[0].kind, Kind::launch);
    EXPECT_FLOAT_EQ(controls.actions[0].amount, GetParam().power);
}

INSTANTIATE_TEST_SUITE_P(Held, LaunchPower,
                         ::testing::Values(LaunchCase{34, 1.7f}, LaunchCase{500, 25.0f}, LaunchCase{1000, 50.0f},
                                           LaunchCase{3000, 50.0f}),
                         [](const auto& testCase) { return std::to_string(testCase.param.heldMillis) + "ms"; });

TEST_F(InputFixture, LauncherChargeIsCappedAtOneSecond) {
    frame({KeyCode::space});
    // With the 34 ms of the frame this makes 500 ms, half of a full charge.
    clock.advance(466);
    EXPECT_FLOAT_EQ(input.launcherCharge(), 0.5f);
    clock.advance(5000);
    EXPECT_EQ(input.launcherCharge(), 1.0f);
}

namespace {
class TiltRule : public InputFixture {
protected:
    // Holds keys (with Left Shift) frame after frame and returns the 1-based frame
    // from which the game is tilted and the flipper no longer answers.
    int firstTiltedFrame(const Keys& tiltKeys) {
        Keys held = tiltKeys;
        held.push_back(kLeftShift);
        for (int number = 1; number <= 30; ++number) {
            // Flipper presses are counted before and after the frame, because a press that does
            // not arrive is the visible effect of a tilt. It must go missing in exactly the frames
            // that report one.
            const int presses = controls.count(Kind::left);
            frame(held);
            const bool pressed = controls.count(Kind::left) > presses;
            EXPECT_EQ(input.isTilted(), !pressed) << "frame " << number;
            if (input.isTilted()) return number;
        }
        // Zero means no tilt within 30 frames; callers that need a tilt assert that the result is
        // greater.
        return 0;
    }
};
}  // namespace

TEST_F(TiltRule, HoldingZFromRestTiltsFromTheTenthFrame) {
    pause();
    // The first frame only restarts the window. Frames 2 to 9 bring the count to 8, over the limit
    // of 7, and the tenth is the first to find the game tilted.
    EXPECT_EQ(firstTiltedFrame({kZ}), 10);
}

// The first frame after the pause counts only /: Z has just restarted the window.
TEST_F(TiltRule, ZAndSlashTogetherCountTwicePerFrameAfterTheFirst) {
    pause();
    // The count runs 1, 3, 5, 7, 9 over the first five frames, so the sixth is tilted.
    EXPECT_EQ(firstTiltedFrame({kZ, kSlash}), 6);
}

TEST_F(TiltRule, APauseWithinTheWindowKeepsTheCount) {
    pause();
    for (int i = 0; i < 8; ++i) frame({kZ});   // tiltCount 7: one short of the limit
    // 2934 ms lie between the two nudges, still within the 3 s window. The next frame raises the
    // count from 7 to 8, and the one after it is tilted.
    clock.advance(2900);
    EXPECT_EQ(firstTiltedFrame({kZ}), 2);
}

TEST_F(TiltRule, APauseLongerThanTheWindowForgivesTheCount) {
    pause();
    for (int i = 0; i < 8; ++i) frame({kZ});
    // Now 3134 ms have passed, so the count starts again and the full ten frames are needed.
    clock.advance(3100);
    EXPECT_EQ(firstTiltedFrame({kZ}), 10);
}

TEST_F(TiltRule, WhileTiltedOnlyTheFlippersAreDead) {
    pause();
    ASSERT_GT(firstTiltedFrame({kZ}), 0);
    // Drops the actions that led to the tilt, so the list below holds only what gets through
    // during it.
    controls.actions.clear();
    const int tiltedFrame = controls.frame;
    frame({kLeftShift, kRightShift});   // Z comes up
    frame({kSlash, KeyCode::n});
    frame({KeyCode::space});
    frame({});
    // No left or right appears although both Shift keys were held in the first frame. Letting go
    // of Z and then / still turns the view back, and Space held for one frame launches with 0.034
    // * 50 = 1.7.
    const std::vector<Action> expected = {
        {tiltedFrame, Kind::yaw, kViewTurn},
        {tiltedFrame + 1, Kind::nudge, -1.0f},
        {tiltedFrame + 1, Kind::newGame},
        {tiltedFrame + 1, Kind::yaw, kViewTurn},
        {tiltedFrame + 2, Kind::yaw, -kViewTurn},
        {tiltedFrame + 3, Kind::launch, static_cast<float>(0.034f * 50.0)},
    };
    EXPECT_EQ(controls.actions, expected);
    EXPECT_TRUE(input.isTilted());
}

// The count is forgiven 3 s after the last tilt frame, and the lock that it kept
// restarting until then runs out 2 s later.
TEST_F(TiltRule, ATiltLastsAboutFiveSecondsAfterTheLastNudge) {
    pause();
    ASSERT_GT(firstTiltedFrame({kZ}), 0);
    // frame has already moved on to the next number, so the last nudge was one before it.
    const std::int64_t lastNudge = controls.frame - 1;
    std::int64_t framesAfter = 0;
    // The bound, 34 s of game time, turns a tilt that never ends into a failure instead of an
    // endless loop.
    while (input.isTilted() && framesAfter < 1000) {
        frame({kLeftShift});
        ++framesAfter;
    }
    const double secondsAfter = static_cast<double>((controls.frame - 1 - lastNudge) * kFrameMillis) / 1000.0;
    // The rule is checked once per frame, so it ends within a frame of the 5 s mark.
    const double frameSeconds = static_cast<double>(kFrameMillis) / 1000.0;
    // Five seconds are 147.06 frames, so the limits accept 147 frames (4.998 s) or 148 (5.032 s)
    // and no other number.
    EXPECT_GT(secondsAfter, 5.0 - frameSeconds);
    EXPECT_LE(secondsAfter, 5.0 + frameSeconds);
    EXPECT_EQ(controls.actions.back().kind, Kind::left) << "the flipper answers in the frame the tilt ends";
}

TEST_F(InputFixture, ALostKeyboardSkipsOneFrameQuietly) {
    DebugCapture capture;
    frame({kLeftShift, KeyCode::space});
    // The failed read gives no flipper press in frame 1, but Space still counts as held. The
    // charge runs on, and the release in frame 2 launches with 68 ms.
    system.keyboard.status = DeviceStatus::inputLost;
    frame({kLeftShift});
    EXPECT_TRUE(input.isLauncherCharging()) << "the keys stay as last seen";
    system.keyboard.status = DeviceStatus::ok;
    frame({kLeftShift});
    const std::vector<Action> expected = {
        {0, Kind::left},
        {2, Kind::left},
        {2, Kind::launch, static_cast<float>(0.068f * 50.0)},
    };
    EXPECT_EQ(controls.actions, expected);
    // The lost device is acquired again once, and nothing is written to the debug channel.
    EXPECT_EQ(system.keyboard.acquires, 1);
    EXPECT_EQ(capture.text(), "");
}

TEST_F(InputFixture, MSwitchesTheSoundOnEachPressAndNothingElse) {
    frame({KeyCode::m});
    frame({KeyCode::m});   // held: still one press
    frame({});
    frame({KeyCode::m});
    // Only the change from up to down counts, so the release in frame 2 is what lets frame 3
    // switch again.
    EXPECT_EQ(controls.soundToggleFrames, (std::vector<int>{0, 3}));
    EXPECT_TRUE(controls.actions.empty());
}

TEST_F(InputFixture, TheGameHearsOnceWhenTheTableTilts) {
    pause();
    for (int i = 0; i < 12; ++i) frame({KeyCode::z});
    ASSERT_TRUE(input.isTilted());
    // Frames count from 0, so 9 is the tenth frame. The two frames after it stay tilted but send
    // no second notice.
    EXPECT_EQ(controls.tiltFrames, (std::vector<int>{9}));
}
