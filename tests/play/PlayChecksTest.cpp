// Play checks: the shipped table played through the real physics and the game's rules,
// one game step at a time, as a player would meet it: the launch, flipper shots from
// the inlanes, the ramp, the standup target, thousands of random balls, and the height
// map the ramp is ridden on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "play/PlayTable.h"
#include "support/GameProcess.h"
#include "table/TableFrame.h"
#include "tools/FloorReach.h"
#include "tools/TableFile.h"
#include "tools/tablebuilder/MeshBuilder.h"
#include "tools/tablecheck/ArmPlace.h"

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

// The gate at the lane's top: a launch that carries the ball clear of it (its centre
// more than its radius beyond the gate's face) never brings the ball back down the lane
// to the plate, whatever becomes of it up the table, until it drains. Launches from
// the weakest that clears the gate to full strength, a step of 0.25 units/s apart.
constexpr float kLaunchStep = 0.25f;
constexpr float kWeakestClearing = 28.0f;  // units/s: below this no launch clears the gate
constexpr int kFollowTime = 15 * kSecond;

// How far p stands in front of the gate (its one face, which looks up the table).
float beyondTheGate(const Level& level, const Vector3& p) {
    for (const auto& mesh : level.meshes) {
        if (mesh->name() != "ShooterLaneGate") continue;
        const Triangle& face = mesh->triangle(0);
        return dot(p - face.corners[0], face.normal);
    }
    ADD_FAILURE() << "the table has no ShooterLaneGate";
    return 0.0f;
}

TEST(PlayChecks, ABallLaunchedClearOfTheLaneGateNeverComesBackToThePlate) {
    PlayTable table;
    int cleared = 0;
    for (float speed = kWeakestClearing; speed <= kFullLaunch; speed += kLaunchStep) {
        table.putBall(frame::kNewBallStart.x, frame::kNewBallStart.z, 0.0f, 0.0f);
        ASSERT_TRUE(waitOnLauncher(table, kSettleTime));
        table.game().launch(speed);
        table.step();
        const int holesBefore = table.holeHits();
        bool clear = false;
        for (int s = 0; s < kFollowTime && table.holeHits() == holesBefore; ++s) {
            table.step();
            const Vector3& p = table.ball().position();
            clear = clear || beyondTheGate(table.level(), p) > kBallRadius;
            if (clear && table.isOnLauncher()) {
                ADD_FAILURE() << "launched at " << speed << " units/s, back on the plate at " << where(p);
                break;
            }
        }
        cleared += clear ? 1 : 0;
    }
    // All but the weakest few go clear of it and up the table.
    EXPECT_GT(cleared, static_cast<int>((kFullLaunch - kWeakestClearing) / kLaunchStep) - 8);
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

// Plays on from where the ball is, holding the flipper key from `pressStep` on for a
// while; `watch` sees every step's path and the ball, and ends the play by returning
// true (the play counts as made then).
template <typename Watch>
bool playOn(PlayTable& table, Side flipper, int pressStep, int steps, Watch watch) {
    const int holesBefore = table.holeHits();
    for (int s = 0; s < steps && table.holeHits() == holesBefore; ++s) {
        const bool held = s >= pressStep && s < pressStep + kHoldSteps;
        const StepResult& path = table.step(held && flipper == Side::left, held && flipper == Side::right);
        if (watch(path, table.ball())) return true;
    }
    return false;
}

// Plays one drop.
template <typename Watch>
bool playDrop(PlayTable& table, const Drop& drop, int steps, Watch watch) {
    table.putBall(drop.start.x, drop.start.z, drop.velocity.x, drop.velocity.z);
    return playOn(table, drop.flipper, drop.pressStep, steps, watch);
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

// Follows the ball's layer: done once it has gone up onto the ramp and back.
auto rampWatch(RampRide& ride) {
    return [&ride](const StepResult&, const Ball& ball) {
        if (ball.layer() == ride.layers.back()) return false;
        ride.layers.push_back(ball.layer());
        if (ball.layer() == 0) ride.backOnTheFloor = ball.position();
        return ride.layers.size() == 3;
    };
}

RampRide rideRamp(PlayTable& table, const Drop& drop) {
    RampRide ride{{0}, {}};
    playDrop(table, drop, kShotTime, rampWatch(ride));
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

bool hitsTarget(const StepResult& path, const Ball&) {
    return std::any_of(path.segments.begin(), path.segments.end(),
                       [](const Segment& segment) { return segment.meshIndex == frame::kTargetMeshIndex; });
}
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
                    const bool hit = playDrop(table, {start, {}, side, press}, kShotTime, hitsTarget);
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

// ---------------------------------------------------------------------------------
// Shots from a cradle: the ball held at the pivot end of the raised flipper, the key
// let go, and pressed again after a number of steps while the ball rolls down the
// lowered arm. A learnable shot works at neighbouring timings.

// The ball settles against the raised flipper within three seconds, but never quite
// comes to rest: it trembles in the crook, and where it is in its tremble when the key
// is let go moves the shot. Shots are tried at every moment of a tremble, which lasts
// less than a third of a second.
constexpr int kCradleTime = 3 * kSecond;
constexpr int kTremblePhases = kSecond / 3;
constexpr int kLatestRepress = 2 * kSecond / 3;

PlanePoint pivotOf(Side side) { return side == Side::left ? frame::kLeftPivot : frame::kRightPivot; }

// The flipper raised, the ball let go at rest just above the middle of its arm; it
// rolls down into the crook.
constexpr int kRaiseSteps = 3;
constexpr float kDropAlong = 0.6f;  // of the arm from the pivot
constexpr float kDropOff = 0.4f;    // units off the arm, up the table

void cradle(PlayTable& table, Side side, int phase) {
    const bool left = side == Side::left;
    table.putAside();
    for (int s = 0; s < kRaiseSteps; ++s) table.step(left, !left);
    const FlipperMesh& flipper = left ? *table.level().leftFlipper : *table.level().rightFlipper;
    const Vector3 drop = besideArm(flipper, left, kDropAlong, kDropOff);
    table.putBallKeepingFlippers(drop.x, drop.z);
    for (int s = 0; s < kCradleTime + phase; ++s) table.step(left, !left);
}

// Are there `length` neighbouring timings (none asked for: always)?
bool hasRunOf(const std::vector<int>& timings, std::size_t length) {
    if (length == 0) return true;
    std::size_t run = 0;
    for (std::size_t k = 0; k < timings.size(); ++k) {
        run = k > 0 && timings[k] == timings[k - 1] + 1 ? run + 1 : 1;
        if (run >= length) return true;
    }
    return false;
}

// From each cradle, the timings that make a shot: ride the whole ramp (up layer 1
// round the U and down to the left inlane), hit the standup target, or go up the
// bumper lane (across its box going up the table). A player can learn a shot that
// works at neighbouring timings: three on the left, two on the right, whose shots are
// the lane and the target, the ramp's mouth lying at the left.
struct CradleCase {
    const char* name;
    Side side;
    std::size_t shotRun;
};

bool goesUpTheBumperLane(const StepResult& path) {
    return std::any_of(path.segments.begin(), path.segments.end(), [](const Segment& segment) {
        return segment.to.z < segment.from.z && frame::kBumperLaneBox.overlapsSegment(segment.from, segment.to);
    });
}

// What one shot did: 'R' rode the ramp, 'T' hit the target, 'L' went up the lane, '.' none.
char cradleShot(PlayTable& table, Side side, int wait) {
    RampRide ride{{0}, {}};
    const auto rides = rampWatch(ride);
    bool target = false;
    bool lane = false;
    playOn(table, side, wait, kShotTime, [&](const StepResult& path, const Ball& ball) {
        target = target || hitsTarget(path, ball);
        lane = lane || goesUpTheBumperLane(path);
        return rides(path, ball);
    });
    if (ride.layers == std::vector<int>{0, 1, 0} && nearRampExit(ride.backOnTheFloor)) return 'R';
    if (target) return 'T';
    return lane ? 'L' : '.';
}

class CradleShot : public testing::TestWithParam<CradleCase> {};

TEST_P(CradleShot, MakesAShotAtNeighbouringTimingsWhereverTheBallIsInItsTremble) {
    PlayTable table;
    const Side side = GetParam().side;
    for (int phase = 0; phase < kTremblePhases; ++phase) {
        std::string marks;
        std::vector<int> made;
        for (int wait = 0; wait < kLatestRepress; ++wait) {
            cradle(table, side, phase);
            marks += cradleShot(table, side, wait);
            if (marks.back() != '.') made.push_back(wait);
        }
        RecordProperty("shots" + std::to_string(phase), marks);
        EXPECT_TRUE(hasRunOf(made, GetParam().shotRun))
            << "let go " << phase << " steps later, shots by release timing 0-" << kLatestRepress - 1 << ": " << marks;
    }
}

INSTANTIATE_TEST_SUITE_P(Flippers, CradleShot,
                         testing::Values(CradleCase{"Left", Side::left, 3}, CradleCase{"Right", Side::right, 2}),
                         [](const testing::TestParamInfo<CradleCase>& shot) { return shot.param.name; });

// A ball dropped from rest onto a lowered flipper's round pivot end, or just beside
// it onto the guide's end or the arm, rolls off on its own: it is well clear of the
// pivot within two seconds of landing.
constexpr float kDropAbovePivot = 0.4f;                  // units up the table
constexpr int kRollOffTime = 2 * kSecond + kSecond / 3;  // the drop lands within a third of a second
constexpr float kClearOfThePivot = 0.9f;

class RestOnFlipper : public testing::TestWithParam<std::tuple<Side, float>> {};

std::string restName(const testing::TestParamInfo<std::tuple<Side, float>>& rest) {
    const float across = std::get<1>(rest.param);
    return std::string(std::get<0>(rest.param) == Side::left ? "Left" : "Right") + (across < 0.0f ? "Outside" : "Inside") +
           std::to_string(static_cast<int>(std::lround(std::fabs(across) * 1000.0f)));
}

TEST_P(RestOnFlipper, RollsOffWithinTwoSeconds) {
    const auto [side, across] = GetParam();
    PlayTable table;
    // `across` is towards the middle of the table.
    const PlanePoint pivot = pivotOf(side);
    const PlanePoint start{pivot.x + (side == Side::left ? across : -across), pivot.z - kDropAbovePivot};
    const bool rolled = playDrop(table, {start, {}, side, kRollOffTime}, kRollOffTime, [&pivot](const StepResult&, const Ball& ball) {
        return std::hypot(ball.position().x - pivot.x, ball.position().z - pivot.z) > kClearOfThePivot;
    });
    EXPECT_TRUE(rolled || table.holeHits() > 0) << "still at " << where(table.ball().position());
}

INSTANTIATE_TEST_SUITE_P(PivotEnds, RestOnFlipper,
                         testing::Combine(testing::Values(Side::left, Side::right),
                                          testing::Values(-0.1f, -0.05f, 0.0f, 0.05f, 0.15f)),
                         restName);

// A ball by a pivot is not kept dribbling there by a tapped flipper: whatever the
// rhythm of the taps, it gets well clear of the pivot within ten seconds or drains, so
// long as the key is let up for two steps or more at a time. (Let up for a single step,
// the flipper falls only half way and holds the ball in its crook as a held key does.)
constexpr int kLongestTap = 8;                // steps the key is held, from 1
constexpr int kShortestLetUp = 2;             // steps it is let up, from this ...
constexpr int kLongestLetUp = 6;              // ... to this
constexpr int kDribbleTime = 10 * kSecond;
constexpr float kAcrossPivot[] = {-0.08f, 0.0f, 0.08f};  // where the ball is let go, towards the middle

TEST(PlayChecks, NoTappingRhythmKeepsABallDribblingAtAPivot) {
    PlayTable table;
    for (Side side : {Side::left, Side::right}) {
        const PlanePoint pivot = pivotOf(side);
        for (int tap = 1; tap <= kLongestTap; ++tap) {
            for (int letUp = kShortestLetUp; letUp <= kLongestLetUp; ++letUp) {
                for (float across : kAcrossPivot) {
                    table.putBall(pivot.x + (side == Side::left ? across : -across), pivot.z - kDropAbovePivot, 0.0f, 0.0f);
                    const int holesBefore = table.holeHits();
                    bool clear = false;
                    for (int s = 0; s < kDribbleTime && !clear && table.holeHits() == holesBefore; ++s) {
                        const bool held = s % (tap + letUp) < tap;
                        table.step(held && side == Side::left, held && side == Side::right);
                        const Vector3& p = table.ball().position();
                        clear = std::hypot(p.x - pivot.x, p.z - pivot.z) > kClearOfThePivot;
                    }
                    EXPECT_TRUE(clear || table.holeHits() != holesBefore)
                        << (side == Side::left ? "left" : "right") << " key held " << tap << " and let up " << letUp
                        << " steps at a time, the ball let go " << across << " across: still at "
                        << where(table.ball().position());
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------
// The post above the gap between the flipper tips. A ball coming straight down the
// middle, which would pass between the lowered tips untouched, meets the post and is
// turned onto a flipper, slow or fast; a ball dropped onto the post's top rolls off.

constexpr PlanePoint kCentrePost{kCentreLineX, -2.6f};
constexpr float kDownTheMiddleZ = -5.0f;       // where the ball is let go, above the slingshots
constexpr int kMeetTime = 10 * kSecond;        // it meets a flipper before it drains, within this
constexpr float kPostTopDrop = 0.42f;          // the post-top drop starts this far above its centre
constexpr float kClearOfThePost = 0.6f;

bool meetsAFlipper(const StepResult& path, const Level& level) {
    return std::any_of(path.segments.begin(), path.segments.end(), [&level](const Segment& segment) {
        return segment.meshIndex == level.leftFlipper->index() || segment.meshIndex == level.rightFlipper->index();
    });
}

TEST(PlayChecks, ABallStraightDownTheMiddleMeetsAFlipperAndNoneRestsOnThePost) {
    PlayTable table;
    // Within 0.12 of the middle: most of the 0.33 the lowered tips' round ends (0.75
    // apart) leave the ball's centre; a ball nearer a tip than that meets the tip.
    for (float across : {-0.12f, -0.06f, 0.0f, 0.06f, 0.12f}) {
        for (float speed : {0.0f, 8.0f, 16.0f}) {
            table.putBall(kCentrePost.x + across, kDownTheMiddleZ, 0.0f, speed);
            const Level& level = table.level();
            const int holesBefore = table.holeHits();
            // The post may throw it across onto a slingshot first, and on between the two.
            const bool met = playOn(table, Side::left, kMeetTime, kMeetTime,
                                    [&level](const StepResult& path, const Ball&) { return meetsAFlipper(path, level); });
            EXPECT_TRUE(met) << across << " off the middle at " << speed << " units/s "
                             << (table.holeHits() != holesBefore ? "went down between the tips" : "met no flipper")
                             << ", now at " << where(table.ball().position());
        }
    }
    table.putBall(kCentrePost.x, kCentrePost.z - kPostTopDrop, 0.0f, 0.0f);
    const bool rolled = playOn(table, Side::left, kRollOffTime, kRollOffTime, [](const StepResult&, const Ball& ball) {
        return std::hypot(ball.position().x - kCentrePost.x, ball.position().z - kCentrePost.z) > kClearOfThePost;
    });
    EXPECT_TRUE(rolled || table.holeHits() > 0) << "still on the post at " << where(table.ball().position());
}

// ---------------------------------------------------------------------------------
// The top guide's foot, where the end of a guide wall let a ball sink 0.19 into it: a
// ball came at the end from below (at (3.9842, -16.7121), moving at (1.6878, -4.8738),
// three steps before), met the end's slanted face and was turned into the wall's back.
// Balls coming at the foot that way, and at speeds and angles about it, keep out of
// the wall: no nearer to any face of the guide than their radius less 0.02.
constexpr PlanePoint kFootApproach{3.9842f, -16.7121f};
constexpr PlanePoint kFootApproachVelocity{1.6878f, -4.8738f};
constexpr float kApproachTurns[] = {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f};  // radians about the approach
constexpr float kApproachSpeeds[] = {0.5f, 1.0f, 2.0f};              // times the approach's
constexpr float kInsideDepth = 0.02f;
constexpr int kApproachTime = kSecond;

TEST(PlayChecks, NoBallSinksIntoTheTopGuideAtItsFoot) {
    PlayTable table;
    const Mesh* guide = nullptr;
    for (const auto& mesh : table.level().meshes) {
        if (mesh->name() == "TopGuide") guide = mesh.get();
    }
    ASSERT_NE(guide, nullptr);
    for (float turn : kApproachTurns) {
        for (float speed : kApproachSpeeds) {
            const float vx = speed * (kFootApproachVelocity.x * std::cos(turn) - kFootApproachVelocity.z * std::sin(turn));
            const float vz = speed * (kFootApproachVelocity.x * std::sin(turn) + kFootApproachVelocity.z * std::cos(turn));
            table.putBall(kFootApproach.x, kFootApproach.z, vx, vz);
            float deepest = 0.0f;
            for (int s = 0; s < kApproachTime; ++s) {
                table.step();
                deepest = std::max(deepest, kBallRadius - guide->distanceWithin(table.ball().position(), kBallRadius));
            }
            EXPECT_LT(deepest, kInsideDepth) << "turned " << turn << ", " << speed << " times as fast: " << deepest << " deep";
        }
    }
}

// ---------------------------------------------------------------------------------
// Random balls: from seeded random places on the open floor, with random velocities
// and random flipper presses, every ball ends in the hole in bounded time, never
// leaves the table, never gets stuck and never turns non-finite. A ball that comes to
// rest on the launcher is launched again, as a player would.

constexpr std::uint32_t kRandomSeed = 20240611u;
// Random presses keep a few balls in play for long (which ones shifts with the last
// bit of any contact time), and more so on a table that feeds the flippers well: after
// a minute the keys are let go, and with the flippers at rest every ball is in the
// hole within half a minute more.
constexpr int kFlippingTime = 60 * kSecond;
constexpr int kHandsOffTime = 30 * kSecond;
constexpr int kStuckTime = 10 * kSecond;     // a ball resting longer than this off the launcher is stuck
constexpr float kStillSpeed = 0.01f;         // units/s: below this the ball is resting
constexpr float kStartSpeed = 30.0f;         // units/s: the fastest start, a hard flipper shot
constexpr std::uint32_t kToggleChance = 10;  // in 100 per step, a flipper key changes state
constexpr float kWeakestRelaunch = 20.0f;    // a relaunch is at 20 to 50

// Balls to play: thousands normally; the sanitizer build runs many times slower.
int randomBallCount() {
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kBalls = 400;
#else
    constexpr int kBalls = 2000;
#endif
    const char* asked = std::getenv("PINBALL_PLAY_BALLS");
    if (asked == nullptr) return kBalls;
    const long count = std::strtol(asked, nullptr, 10);
    return count > 0 && count < 1000000 ? static_cast<int>(count) : kBalls;
}

const TableFile& shippedTableFile() {
    static const TableFile table = [] {
        std::string error;
        std::ifstream in(std::filesystem::path(PINBALL_SOURCE_DIR) / "data" / "asciitest.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::optional<TableFile> level = readTableFile(text.str(), error);
        if (!level) ADD_FAILURE() << "data/asciitest.txt does not read: " << error;
        return level.value_or(TableFile{});
    }();
    return table;
}

// Where a ball on the floor fits and can get to from the ball starts.
const FloorReach& shippedFloorReach() {
    static const FloorReach reach(shippedTableFile(), {{frame::kFirstBallStart.x, frame::kFirstBallStart.z},
                                                       {frame::kNewBallStart.x, frame::kNewBallStart.z}});
    return reach;
}

// Every place a ball on the floor can get to from the ball starts, clear of the walls.
const std::vector<std::array<float, 2>>& openFloor() {
    static const std::vector<std::array<float, 2>> points = shippedFloorReach().reachedPoints();
    return points;
}

float uniform(std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

struct RandomBall {
    int number;
    Vector3 start;
    Vector3 velocity;
};

RandomBall randomBall(int number) {
    std::mt19937 random(kRandomSeed + static_cast<std::uint32_t>(number));
    const auto& floor = openFloor();
    const auto& point = floor[std::uniform_int_distribution<std::size_t>(0, floor.size() - 1)(random)];
    const float angle = uniform(random, 0.0f, 2.0f * 3.14159265f);
    const float speed = uniform(random, 0.0f, kStartSpeed);
    return {number, {point[0], 0.0f, point[1]}, {speed * std::cos(angle), 0.0f, speed * std::sin(angle)}};
}

bool isOnTheTable(const Vector3& p) {
    return p.x >= frame::kLeftX && p.x <= frame::kRightX && p.z <= frame::kBottomZ && p.z >= frame::kTopZ;
}

// What became of one ball: an empty string when it ended in the hole as it should.
std::string playRandomBall(PlayTable& table, const RandomBall& ball, int& steps) {
    std::mt19937 random(kRandomSeed ^ static_cast<std::uint32_t>(ball.number * 7919));
    table.putBall(ball.start.x, ball.start.z, ball.velocity.x, ball.velocity.z);
    const int holesBefore = table.holeHits();
    bool leftHeld = false;
    bool rightHeld = false;
    int stillSteps = 0;
    for (steps = 0; steps < kFlippingTime + kHandsOffTime; ++steps) {
        const bool flipping = steps < kFlippingTime;
        if (random() % 100 < kToggleChance) leftHeld = !leftHeld;
        if (random() % 100 < kToggleChance) rightHeld = !rightHeld;
        table.step(flipping && leftHeld, flipping && rightHeld);
        if (table.holeHits() != holesBefore) return {};
        const Ball& now = table.ball();
        const Vector3& p = now.position();
        if (!isFinite(p) || !isFinite(now.velocity())) return "turned non-finite at " + where(p);
        if (!isOnTheTable(p)) return "left the table at " + where(p);
        const bool still = length(now.velocity()) < kStillSpeed;
        if (still && table.isOnLauncher()) table.game().launch(uniform(random, kWeakestRelaunch, kFullLaunch));
        stillSteps = still && !table.isOnLauncher() ? stillSteps + 1 : 0;
        if (stillSteps > kStuckTime) return "stuck at " + where(p) + " on layer " + std::to_string(now.layer());
    }
    return "still in play half a minute after the flippers stopped, at " + where(table.ball().position());
}

TEST(PlayChecks, RandomBallsAllEndInTheHole) {
    ASSERT_FALSE(openFloor().empty());
    PlayTable table;
    const int count = randomBallCount();
    int failures = 0;
    long totalSteps = 0;
    int longest = 0;
    for (int number = 0; number < count; ++number) {
        const RandomBall ball = randomBall(number);
        int steps = 0;
        const std::string fault = playRandomBall(table, ball, steps);
        totalSteps += steps;
        longest = std::max(longest, steps);
        if (fault.empty()) continue;
        constexpr int kFaultsShown = 20;
        if (++failures <= kFaultsShown) {
            ADD_FAILURE() << "ball " << number << " (seed " << kRandomSeed << ") from " << where(ball.start)
                          << " at " << where(ball.velocity) << ": " << fault;
        }
    }
    RecordProperty("balls", count);
    RecordProperty("meanSeconds", std::to_string(static_cast<double>(totalSteps) / count / kSecond));
    RecordProperty("longestSeconds", std::to_string(static_cast<double>(longest) / kSecond));
    EXPECT_EQ(failures, 0) << "of " << count << " balls";
}

// ---------------------------------------------------------------------------------
// The height map: along the ramp, layer 1 carries the ramp's treads from the mouth to
// the exit in steps a ball rides; on the open floor it reads the floor.

// The ramp's path: the middle of each tread, in the order they are laid from the
// mouth (the treads are the rmp mesh's upward faces, two triangles each).
std::vector<Vector3> rampTreadCentres(const TableFile& table) {
    std::vector<Vector3> centres;
    for (const TableFileMesh* ramp : table.find("rmp")) {
        for (std::size_t i = 0; i + 1 < ramp->triangles.size(); i += 2) {
            if (ramp->normal(i).y < 0.99f) continue;  // a riser
            const auto a = ramp->corner(i);
            const auto b = ramp->corner(i + 1);
            centres.push_back((a[0] + a[1] + a[2] + b[0] + b[1] + b[2]) / 6.0f);
        }
    }
    return centres;
}

// Distance in the table's plane from p to a path of points.
float distanceToPath(const Vector3& p, const std::vector<Vector3>& path) {
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        const Vector3 a{path[k].x, 0.0f, path[k].z};
        const Vector3 ab = Vector3{path[k + 1].x, 0.0f, path[k + 1].z} - a;
        const Vector3 ap = Vector3{p.x, 0.0f, p.z} - a;
        const float t = std::clamp(dot(ap, ab) / dot(ab, ab), 0.0f, 1.0f);
        nearest = std::min(nearest, length(ap - ab * t));
    }
    return nearest;
}

constexpr float kPathSpacing = 0.05f;      // units between samples along the ramp
constexpr float kAcrossTheRamp = 0.3f;     // samples this far either side of the middle: where the ball rides
constexpr float kRideableStep = 0.06f;     // units of height between neighbouring samples a ball rides
constexpr float kTreadTolerance = 0.1f;    // the map's blend of two treads stays this close to them

TEST(PlayChecks, HeightMapCarriesTheRampFromMouthToExitAndTheFloorReadsZero) {
    PlayTable table;
    const World& world = table.game().world();
    const std::vector<Vector3> treads = rampTreadCentres(shippedTableFile());
    ASSERT_GT(treads.size(), 2u);
    const auto surface = [&world](float x, float z) { return world.heightAt(x, z, 1) - kRideHeight; };

    int samples = 0;
    for (float side : {-kAcrossTheRamp, 0.0f, kAcrossTheRamp}) {
        float previous = surface(treads.front().x, treads.front().z);
        for (std::size_t k = 0; k + 1 < treads.size(); ++k) {
            const Vector3 from = treads[k];
            const Vector3 to = treads[k + 1];
            const Vector3 along = normalized(Vector3{to.x - from.x, 0.0f, to.z - from.z});
            const Vector3 across{-along.z, 0.0f, along.x};
            const int pieces = std::max(1, static_cast<int>(length(to - from) / kPathSpacing));
            for (int n = 0; n < pieces; ++n) {
                const float t = static_cast<float>(n) / static_cast<float>(pieces);
                const Vector3 p = from + (to - from) * t + across * side;
                const float height = surface(p.x, p.z);
                const float tread = from.y + (to.y - from.y) * t;
                EXPECT_LE(std::fabs(height - previous), kRideableStep) << "at " << where(p) << " across " << side;
                EXPECT_NEAR(height, tread, kTreadTolerance) << "at " << where(p) << " across " << side;
                previous = height;
                ++samples;
            }
        }
    }
    RecordProperty("rampSamples", samples);

    // The open floor, away from the ramp (the height map holds the ramp over a floor
    // ball passing under it). The orientation mark lies a hair above the floor.
    constexpr float kClearOfTheRamp = 1.2f;  // the mouth's half-width (1.0) and a grid cell and more
    constexpr float kFloorTolerance = 0.005f;
    int floorNodes = 0;
    for (const auto& point : openFloor()) {
        const Vector3 p{point[0], 0.0f, point[1]};
        if (distanceToPath(p, treads) < kClearOfTheRamp) continue;
        ++floorNodes;
        EXPECT_NEAR(surface(p.x, p.z), 0.0f, kFloorTolerance) << "at " << where(p);
        EXPECT_NEAR(world.heightAt(p.x, p.z, 0), kRideHeight, 1e-6f) << "at " << where(p);
    }
    RecordProperty("floorPoints", floorNodes);
}

}  // namespace
