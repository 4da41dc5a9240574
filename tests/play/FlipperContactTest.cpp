// Flipper contact on the shipped table: whatever the press timing, a ball that meets a
// flipper is struck by it or rolls off it, and never ends a step inside the bar or on
// the far side of the arm.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "play/PlayTable.h"
#include "support/GameProcess.h"
#include "tools/tablecheck/ArmPlace.h"
#include "tools/tablecheck/TableCheck.h"

namespace {

enum class Side { left, right };

// Deeper than this into the bar is inside it: the contact margin lets the ball sink a hair.
constexpr float kInsideDepth = 0.02f;
constexpr int kSecond = PlayTable::kStepsPerSecond;

// ---------------------------------------------------------------------------------
// The cradle: the ball rests in the crook of the raised flipper; the key is released
// for 1 to 12 steps and pressed again. The table checker's probe plays it.

TEST(Cradle, EveryReleaseTimingOnBothFlippersStrikesTheBallOrLetsItRollOff) {
    ScopedTempDir folder;
    copyShippedTable(folder.path());
    CheckPlan plan;
    plan.levelFile = (folder.path() / "asciitest.txt").string();
    plan.ballsPerPolicy = 0;
    CheckReport report;
    std::string error;
    ASSERT_TRUE(checkTable(plan, report, error)) << error;

    for (int side : {0, 1}) {
        SCOPED_TRACE(side == 0 ? "left" : "right");
        const std::vector<FlipperShot>& shots = report.probes.cradle[side];
        EXPECT_EQ(shots.size(), 12u);
        int struck = 0;
        for (const FlipperShot& shot : shots) {
            SCOPED_TRACE(shot.timing);
            EXPECT_FALSE(shot.inside);
            EXPECT_FALSE(shot.through);
            EXPECT_NE(shot.outcome, ShotOutcome::notCradled);
            struck += shot.outcome == ShotOutcome::struck ? 1 : 0;
        }
        EXPECT_GT(struck, 0);
    }
}

// ---------------------------------------------------------------------------------
// Balls dropped onto the arm, from the pivot to the tip, at many speeds, with the key
// pressed at many moments and held for a while: no step ends inside the bar or
// across the arm.

const FlipperMesh& flipperOf(const PlayTable& table, Side side) {
    return side == Side::left ? *table.level().leftFlipper : *table.level().rightFlipper;
}

// armBefore and start: the arm and the ball before the step whose path this is.
std::string contactFault(const PlayTable& table, Side side, const ArmLine& armBefore, const Vector3& start,
                         const StepResult& path) {
    const FlipperMesh& flipper = flipperOf(table, side);
    const Ball& ball = table.ball();
    const float depth = ball.radius() - flipper.distanceWithin(ball.position(), ball.radius());
    if (depth > kInsideDepth) return "inside the bar by " + std::to_string(depth);
    if (wentThroughArm(armBefore, armLineOf(flipper, side == Side::left), start, path)) return "through the arm";
    return {};
}

constexpr float kAlong[] = {0.0f, 0.15f, 0.35f, 0.55f, 0.75f, 0.95f};
constexpr float kSpeeds[] = {0.0f, 5.0f, 15.0f, 30.0f, 45.0f};  // units/s down the table
constexpr int kLatestPress = 10;
constexpr int kHold = 6;

TEST(FlipperDrops, NoStepEndsInsideTheBar) {
    PlayTable table;
    std::ostringstream faults;
    int count = 0;
    for (Side side : {Side::left, Side::right}) {
        const bool leftHanded = side == Side::left;
        for (float along : kAlong) {
            for (float speed : kSpeeds) {
                for (int press = 0; press <= kLatestPress; ++press) {
                    const FlipperMesh& flipper = flipperOf(table, side);
                    const Vector3 start = besideArm(flipper, leftHanded, along, 0.6f);
                    table.putBall(start.x, start.z, 0.0f, speed);
                    for (int k = 0; k < kSecond; ++k) {
                        const ArmLine armBefore = armLineOf(flipper, leftHanded);
                        const Vector3 before = table.ball().position();
                        const bool held = k >= press && k < press + kHold;
                        const StepResult& path = table.step(held && leftHanded, held && !leftHanded);
                        const std::string fault = contactFault(table, side, armBefore, before, path);
                        if (fault.empty()) continue;
                        if (++count <= 10) {
                            faults << (leftHanded ? "left" : "right") << " along " << along << " speed " << speed
                                   << " press " << press << " step " << k << ": " << fault << "\n";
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
