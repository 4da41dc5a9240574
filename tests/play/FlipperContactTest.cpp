// Flipper contact on the shipped table: whatever the press timing, a ball that meets a
// flipper is struck by it or rolls off it, and never ends a step inside the bar or on
// the far side of the arm.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "play/PlayTable.h"
#include "support/GameProcess.h"
#include "tools/tablecheck/ArmPlace.h"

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
    const std::string command =
        std::string(PINBALL_TABLECHECK_PATH) + " --json --balls 0 --picture none asciitest.txt 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string json;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) json.append(buffer, got);
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << json;

    // Each shot is one line: {"timing": T, "outcome": "...", "inside": B, "through": B, ...
    int struck[2] = {0, 0};
    int side = -1, shots = 0;
    bool inCradle = false;
    std::istringstream lines(json);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"left\": {") != std::string::npos) side = 0;
        if (line.find("\"right\": {") != std::string::npos) side = 1;
        if (line.find("\"cradle\": [") != std::string::npos) inCradle = true;
        if (line.find("\"aimMap\": [") != std::string::npos) inCradle = false;
        if (!inCradle || line.find("\"timing\"") == std::string::npos) continue;
        SCOPED_TRACE(line);
        ++shots;
        EXPECT_NE(line.find("\"inside\": false, \"through\": false"), std::string::npos);
        EXPECT_EQ(line.find("not cradled"), std::string::npos);
        struck[side] += line.find("\"outcome\": \"struck\"") != std::string::npos;
    }
    EXPECT_EQ(shots, 24);
    EXPECT_GT(struck[0], 0);
    EXPECT_GT(struck[1], 0);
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
