// Flipper contact on the shipped table: whatever the press timing, a ball that meets a
// flipper is struck by it or rolls off it, and never ends a step inside the bar.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "play/PlayTable.h"
#include "tools/tablecheck/TriangleDistance.h"

namespace {

enum class Side { left, right };

// Deeper than this into the bar is inside it: the contact margin lets the ball sink a hair.
constexpr float kInsideDepth = 0.02f;
constexpr int kSecond = PlayTable::kStepsPerSecond;

const FlipperMesh& flipperOf(const PlayTable& table, Side side) {
    return side == Side::left ? *table.level().leftFlipper : *table.level().rightFlipper;
}

void step(PlayTable& table, Side side, bool held) {
    table.step(held && side == Side::left, held && side == Side::right);
}

// A point `along` the arm (0 pivot, 1 tip), `out` units off it on the side the arm
// swings up towards.
Vector3 besideArm(const FlipperMesh& flipper, Side side, float along, float out) {
    const Vector3 arm = flipper.tip() - flipper.pivot();
    Vector3 up = normalized(Vector3{arm.z, 0.0f, -arm.x});
    if (side == Side::right) up = -up;
    return flipper.pivot() + along * arm + out * up;
}

// Where the ball stands against the arm: the signed distance across it (positive on
// the side the arm swings up towards) and how far along it (0 pivot, 1 tip).
struct ArmPlace {
    float across;
    float along;
};

ArmPlace placeOnArm(const FlipperMesh& flipper, Side side, const Vector3& p) {
    const Vector3 arm = flipper.tip() - flipper.pivot();
    const Vector3 d = p - flipper.pivot();
    const float armLength = length(arm);
    const float across = (side == Side::left ? 1.0f : -1.0f) * (d.x * arm.z - d.z * arm.x) / armLength;
    return {across, dot(Vector3{d.x, 0.0f, d.z}, arm) / (armLength * armLength)};
}

// What a step did wrong: the ball inside the bar, or across the arm's line within its length.
std::string contactFault(const PlayTable& table, Side side, const ArmPlace& before) {
    const FlipperMesh& flipper = flipperOf(table, side);
    const Ball& ball = table.ball();
    const float depth = ball.radius() - distanceToMesh(ball.position(), flipper);
    if (depth > kInsideDepth) return "inside the bar by " + std::to_string(depth);
    const ArmPlace now = placeOnArm(flipper, side, ball.position());
    const bool withinArm = before.along > 0 && before.along < 1 && now.along > 0 && now.along < 1;
    if (withinArm && before.across > 0 && now.across < 0) return "through the arm";
    return {};
}

// ---------------------------------------------------------------------------------
// The cradle: the ball rests in the crook of the raised flipper; the key is released
// for a few steps and pressed again.

// A ball resting against the guide beside the pivot may be left where it is: it is
// cradled again once the flipper is back up.
enum class Outcome { struck, rolledOff, cradledAgain };

struct Cradled {
    Outcome outcome;
    std::string fault;  ///< empty when the flipper never let the ball into or through it
    int step;
};

// Holds the flipper up and lets a ball dropped onto the raised arm roll into the crook.
bool cradle(PlayTable& table, Side side) {
    const FlipperMesh& flipper = flipperOf(table, side);
    table.putAside();
    for (int k = 0; k < 3; ++k) step(table, side, true);
    const Vector3 drop = besideArm(flipper, side, 0.6f, 0.4f);
    table.game().world().placeBall(drop);
    table.game().world().setBallVelocity({});
    // It settles within a hair's breadth of one place (it may keep trembling there).
    constexpr float kSettled = 0.05f;
    Vector3 settledAt = drop;
    int settledSteps = 0;
    for (int k = 0; k < 5 * kSecond; ++k) {
        step(table, side, true);
        const Vector3& p = table.ball().position();
        settledSteps = length(p - settledAt) < kSettled ? settledSteps + 1 : 0;
        if (settledSteps == 0) settledAt = p;
        if (settledSteps > kSecond / 2) return true;
    }
    return false;
}

Cradled releaseAndPress(PlayTable& table, Side side, int releaseSteps) {
    const FlipperMesh& flipper = flipperOf(table, side);
    // A strike throws the ball at least this much faster than it was going; a ball
    // rolling off the arm never gains this much in one step.
    constexpr float kStrikeGain = 2.0f;
    for (int k = 0; k < 2 * kSecond; ++k) {
        const ArmPlace before = placeOnArm(flipper, side, table.ball().position());
        const float speedBefore = length(table.ball().velocity());
        step(table, side, k >= releaseSteps);
        const std::string fault = contactFault(table, side, before);
        if (!fault.empty()) return {Outcome::cradledAgain, fault, k};
        const ArmPlace now = placeOnArm(flipper, side, table.ball().position());
        if (length(table.ball().velocity()) > speedBefore + kStrikeGain) return {Outcome::struck, {}, k};
        if (now.along > 1.2f || now.across < -0.5f) return {Outcome::rolledOff, {}, k};
    }
    return {Outcome::cradledAgain, {}, 2 * kSecond};
}

class Cradle : public testing::TestWithParam<Side> {};

TEST_P(Cradle, EveryReleaseTimingStrikesTheBallOrLetsItRollOff) {
    PlayTable table;
    int struck = 0;
    std::ostringstream outcomes;
    for (int release = 1; release <= 12; ++release) {
        SCOPED_TRACE(testing::Message() << "released for " << release << " steps");
        ASSERT_TRUE(cradle(table, GetParam())) << "the ball does not come to rest on the raised flipper";
        const Cradled shot = releaseAndPress(table, GetParam(), release);
        EXPECT_EQ(shot.fault, "") << "at step " << shot.step;
        struck += shot.outcome == Outcome::struck;
        outcomes << "SRC"[static_cast<int>(shot.outcome)];
    }
    RecordProperty("outcomes", outcomes.str());  // per release timing: S struck, R rolled off, C cradled again
    EXPECT_GT(struck, 0) << outcomes.str();
}

INSTANTIATE_TEST_SUITE_P(Flippers, Cradle, testing::Values(Side::left, Side::right),
                         [](const testing::TestParamInfo<Side>& side) {
                             return side.param == Side::left ? "Left" : "Right";
                         });

// ---------------------------------------------------------------------------------
// Balls dropped onto the arm, from the pivot to the tip, at many speeds, with the key
// pressed at many moments and held for a while: no step ends inside the bar.

constexpr float kAlong[] = {0.0f, 0.15f, 0.35f, 0.55f, 0.75f, 0.95f};
constexpr float kSpeeds[] = {0.0f, 5.0f, 15.0f, 30.0f, 45.0f};  // units/s down the table
constexpr int kLatestPress = 10;
constexpr int kHold = 6;

TEST(FlipperDrops, NoStepEndsInsideTheBar) {
    PlayTable table;
    std::ostringstream faults;
    int count = 0;
    for (Side side : {Side::left, Side::right}) {
        for (float along : kAlong) {
            for (float speed : kSpeeds) {
                for (int press = 0; press <= kLatestPress; ++press) {
                    const FlipperMesh& flipper = flipperOf(table, side);
                    const Vector3 start = besideArm(flipper, side, along, 0.6f);
                    table.putBall(start.x, start.z, 0.0f, speed);
                    for (int k = 0; k < kSecond; ++k) {
                        const ArmPlace before = placeOnArm(flipper, side, table.ball().position());
                        step(table, side, k >= press && k < press + kHold);
                        const std::string fault = contactFault(table, side, before);
                        if (fault.empty()) continue;
                        if (++count <= 10) {
                            faults << (side == Side::left ? "left" : "right") << " along " << along << " speed "
                                   << speed << " press " << press << " step " << k << ": " << fault << "\n";
                        }
                        break;
                    }
                }
            }
        }
    }
    EXPECT_EQ(count, 0) << faults.str();
}

}  // namespace
