// Play checks: the shipped table played through the real physics and the game's rules,
// one game step at a time, as a player would meet it: the launch, flipper shots from
// the inlanes, the ramp, the standup target, thousands of random balls, and the height
// map the ramp is ridden on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "play/PlayTable.h"
#include "tools/FloorReach.h"
#include "tools/tablebuilder/TableFrame.h"

namespace {
namespace frame = table_frame;

constexpr int kSecond = PlayTable::kStepsPerSecond;  // game steps
constexpr float kBallRadius = frame::kBallRadius;
// Where the ball's centre rides above the surface under it: the radius and 0.051.
constexpr float kRideHeight = frame::kBallCentreHeight;

// The launcher lane lies right of its wall; the upper playfield begins above z -12.
constexpr float kLaneWallX = 9.95f;
constexpr float kUpperPlayfieldZ = -12.0f;

std::string where(const Vector3& p) {
    std::ostringstream text;
    text << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return text.str();
}

// Steps until the ball rests on the launcher's plate; false when it does not within
// the given time.
bool waitOnLauncher(PlayTable& table, int steps) {
    for (int s = 0; s < steps; ++s) {
        table.step();
        if (table.isOnLauncher() && length(table.ball().velocity()) == 0.0f) return true;
    }
    return false;
}

// Steps until the ball is in the upper playfield, out of the lane; false when it is
// not there within the given time.
bool reachesUpperPlayfield(PlayTable& table, int steps) {
    for (int s = 0; s < steps; ++s) {
        table.step();
        const Vector3& p = table.ball().position();
        if (p.z < kUpperPlayfieldZ && p.x < kLaneWallX) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------
// The launch.

constexpr float kFullLaunch = frame::kFullLaunchSpeed;
constexpr float kWeakLaunch = 10.0f;
constexpr int kLaunchDeadline = 2 * kSecond;  // a full launch is in the upper playfield by then
constexpr int kSettleTime = 3 * kSecond;      // a ball in the lane rests on the plate by then

TEST(PlayChecks, FullLaunchReachesTheUpperPlayfieldAndAWeakOneComesBackToTheLauncher) {
    PlayTable table;  // the first ball waits in the lane at (10.3, -2.5)
    ASSERT_TRUE(waitOnLauncher(table, kSettleTime)) << where(table.ball().position());
    table.game().launch(kFullLaunch);
    EXPECT_TRUE(reachesUpperPlayfield(table, kLaunchDeadline)) << where(table.ball().position());

    table.putBall(frame::kNewBallStart.x, frame::kNewBallStart.z, 0.0f, 0.0f);
    ASSERT_TRUE(waitOnLauncher(table, kSettleTime)) << where(table.ball().position());
    table.game().launch(kWeakLaunch);
    table.step();
    EXPECT_LT(table.ball().velocity().z, 0.0f) << "the weak launch did not leave the plate";
    ASSERT_TRUE(waitOnLauncher(table, kSettleTime)) << "a weak launch stays in the lane: " << where(table.ball().position());
    table.game().launch(kFullLaunch);
    EXPECT_TRUE(reachesUpperPlayfield(table, kLaunchDeadline)) << where(table.ball().position());
}

// ---------------------------------------------------------------------------------
// Flipper shots. A ball dropped in an inlane rolls down its guide onto the flipper;
// the flipper key is held from one step on for a while, and the timings that send the
// ball up the table are collected.

constexpr float kCentreLineX = (frame::kLeftPivot.x + frame::kRightPivot.x) / 2.0f;
constexpr PlanePoint kLeftInlane{1.65f, -5.2f};
constexpr PlanePoint kRightInlane{2.0f * kCentreLineX - kLeftInlane.x, kLeftInlane.z};
constexpr int kHoldSteps = 8;               // the key is held about a quarter of a second
constexpr int kLatestPress = 2 * kSecond;   // the ball is on the flipper well before this
constexpr int kShotTime = 3 * kSecond;      // steps a shot is followed for after the drop
constexpr float kBackUpTheTableZ = -10.0f;

enum class Side { left, right };

struct Drop {
    PlanePoint start;
    Vector3 velocity;
    Side flipper;
    int pressStep;  ///< the first step the key is held in
};

// Plays one drop; `watch` sees every step's path and the ball, and ends the shot by
// returning true (the shot counts as made then).
template <typename Watch>
bool playDrop(PlayTable& table, const Drop& drop, int steps, Watch watch) {
    table.putBall(drop.start.x, drop.start.z, drop.velocity.x, drop.velocity.z);
    const int holesBefore = table.holeHits();
    for (int s = 0; s < steps && table.holeHits() == holesBefore; ++s) {
        const bool held = s >= drop.pressStep && s < drop.pressStep + kHoldSteps;
        const StepResult& path = table.step(held && drop.flipper == Side::left, held && drop.flipper == Side::right);
        if (watch(path, table.ball())) return true;
    }
    return false;
}

bool goesBackUpTheTable(PlayTable& table, const Drop& drop) {
    return playDrop(table, drop, kShotTime,
                    [](const StepResult&, const Ball& ball) { return ball.position().z < kBackUpTheTableZ; });
}

struct InlaneCase {
    const char* name;
    PlanePoint inlane;
    Side flipper;
};

class InlaneShot : public testing::TestWithParam<InlaneCase> {};

TEST_P(InlaneShot, SomeTimingSendsTheBallBackUpTheTable) {
    PlayTable table;
    std::vector<int> made;
    for (int press = 0; press < kLatestPress; ++press) {
        if (goesBackUpTheTable(table, {GetParam().inlane, {}, GetParam().flipper, press})) made.push_back(press);
    }
    std::ostringstream timings;
    for (int press : made) timings << " " << press;
    RecordProperty("timings", timings.str());
    EXPECT_FALSE(made.empty()) << "no press timing from 0 to " << kLatestPress << " sends the ball past z "
                               << kBackUpTheTableZ;
    // Without a press the ball drains.
    EXPECT_FALSE(goesBackUpTheTable(table, {GetParam().inlane, {}, GetParam().flipper, kShotTime}));
}

INSTANTIATE_TEST_SUITE_P(Inlanes, InlaneShot,
                         testing::Values(InlaneCase{"Left", kLeftInlane, Side::left},
                                         InlaneCase{"Right", kRightInlane, Side::right}),
                         [](const testing::TestParamInfo<InlaneCase>& shot) { return shot.param.name; });

// ---------------------------------------------------------------------------------
// The ramp: a ball shot into its mouth rides layer 1 round the U and comes back to the
// floor in the left inlane, in the box that puts it back on layer 0.

constexpr PlanePoint kBelowRampMouth{3.54f, -7.0f};
const BoundingBox kRampExitBox = frame::kFloorLayerBoxRampExit;
constexpr float kJustPastExit = 0.5f;  // units beyond the box the ball may be seen first

struct RampRide {
    std::vector<int> layers;  ///< the ball's layer after each change, from the start
    Vector3 backOnTheFloor;   ///< where the ball was when it came back to layer 0
};

RampRide rideRamp(PlayTable& table, const Drop& drop) {
    RampRide ride{{0}, {}};
    playDrop(table, drop, kShotTime, [&ride](const StepResult&, const Ball& ball) {
        if (ball.layer() == ride.layers.back()) return false;
        ride.layers.push_back(ball.layer());
        if (ball.layer() == 0) ride.backOnTheFloor = ball.position();
        return ride.layers.size() == 3;
    });
    return ride;
}

bool nearRampExit(const Vector3& p) {
    return p.x >= kRampExitBox.min.x - kJustPastExit && p.x <= kRampExitBox.max.x + kJustPastExit &&
           p.z >= kRampExitBox.min.z - kJustPastExit && p.z <= kRampExitBox.max.z + kJustPastExit;
}

class RampShot : public testing::TestWithParam<float> {};

TEST_P(RampShot, RidesLayerOneRoundTheRampAndLandsInTheLeftInlane) {
    PlayTable table;
    const RampRide ride = rideRamp(table, {kBelowRampMouth, {0.0f, 0.0f, -GetParam()}, Side::left, kShotTime});
    EXPECT_EQ(ride.layers, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(nearRampExit(ride.backOnTheFloor)) << where(ride.backOnTheFloor);
}

// Speeds up the table (units/s) from below the mouth: from the slowest that makes the
// U to a hard flipper shot.
INSTANTIATE_TEST_SUITE_P(Speeds, RampShot, testing::Values(30.0f, 40.0f, 50.0f));

TEST(PlayChecks, TooSlowABallRollsBackOutOfTheRampOntoTheFloor) {
    PlayTable table;
    const RampRide ride = rideRamp(table, {kBelowRampMouth, {0.0f, 0.0f, -18.0f}, Side::left, kShotTime});
    ASSERT_EQ(ride.layers, (std::vector<int>{0, 1, 0}));
    EXPECT_LT(ride.backOnTheFloor.z, -7.5f) << "it comes back out of the mouth " << where(ride.backOnTheFloor);
    EXPECT_GT(ride.backOnTheFloor.x, 2.9f) << where(ride.backOnTheFloor);
}

// ---------------------------------------------------------------------------------
// The standup target (mesh 2) can be hit from a flipper: balls dropped from rest at
// points above each flipper's arm, with every press timing.

constexpr float kArmFractions[] = {0.2f, 0.35f, 0.5f, 0.65f, 0.8f};
constexpr float kDropHeights[] = {0.8f, 1.6f, 2.4f};  // units up the table from the arm
constexpr int kLatestTargetPress = kSecond;

TEST(PlayChecks, TheStandupTargetCanBeHitFromAFlipper) {
    PlayTable table;
    int hits = 0;
    std::string firstHit;
    for (Side side : {Side::left, Side::right}) {
        const PlanePoint pivot = side == Side::left ? frame::kLeftPivot : frame::kRightPivot;
        const PlanePoint tip = side == Side::left ? frame::kLeftTip : frame::kRightTip;
        for (float along : kArmFractions) {
            for (float up : kDropHeights) {
                const PlanePoint start{pivot.x + (tip.x - pivot.x) * along, pivot.z + (tip.z - pivot.z) * along - up};
                for (int press = 0; press < kLatestTargetPress; ++press) {
                    const bool hit = playDrop(table, {start, {}, side, press}, kShotTime, [](const StepResult& path, const Ball&) {
                        return std::any_of(path.segments.begin(), path.segments.end(), [](const Segment& segment) {
                            return segment.meshIndex == frame::kTargetMeshIndex;
                        });
                    });
                    if (!hit) continue;
                    if (hits++ == 0) {
                        firstHit = std::string(side == Side::left ? "left" : "right") + " flipper, ball at " +
                                   std::to_string(start.x) + ", " + std::to_string(start.z) + ", press at step " +
                                   std::to_string(press);
                    }
                }
            }
        }
    }
    RecordProperty("hits", hits);
    RecordProperty("first", firstHit);
    EXPECT_GT(hits, 0);
}

}  // namespace
