#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "physics/FixtureTable.h"
#include "physics/World.h"
#include "platform/DebugChannel.h"
#include "support/TempDir.h"

namespace {

constexpr float kGameStep = 0.033333335f;
constexpr float kRadius = 0.21f;
const Vector3 kUp{0.0f, 1.0f, 0.0f};
const Vector3 kFarAway{5.0f, 0.0f, -15.0f};

// Both flippers and the floor triangle; the ball starts far from either flipper.
class FlipperStep : public testing::Test {
protected:
    void SetUp() override {
        left = fixture::addLeftFlipper(level);
        right = fixture::addRightFlipper(level);
        fixture::addOrientation(level);
        world.bindLevel(level, "height.txt");
        world.placeBall(kFarAway);
        debug.clear();
    }

    // A point `along` the left arm (0 pivot, 1 tip) turned `degrees` up from where the arm is now.
    Vector3 onLeftArm(float degrees, float along) const {
        return left->rotatePoint(degrees, kUp, left->pivot() + along * (left->tip() - left->pivot()));
    }

    DebugCapture debug;
    ScopedTempDir folder;
    Level level;
    FlipperMesh* left = nullptr;
    FlipperMesh* right = nullptr;
    Ball ball{{10.3f, 0.0f, -2.5f}, {}, kRadius};
    World world{ball};
};

TEST_F(FlipperStep, HeldKeyRaisesInTwoStepsAndReleasedKeyLowersInTwo) {
    const bool held[] = {true, true, true, false, false};
    const float angles[] = {30.0f, 60.0f, 60.0f, 30.0f, 0.0f};
    for (int k = 0; k < 5; ++k) {
        if (held[k]) {
            world.pressLeft();
            world.pressRight();
        }
        world.step(kGameStep);
        EXPECT_EQ(world.leftAngle(), angles[k]);
        EXPECT_EQ(world.rightAngle(), angles[k]);
        // The right flipper turns the other way about the table normal: the pair mirrors.
        // (Not exactly: the right tip sits 0.01 lower than the left one.)
        EXPECT_NEAR(left->tip().x + right->tip().x, fixture::kLeftTip.x + fixture::kRightTip.x, 0.02f);
        EXPECT_NEAR(left->tip().z, right->tip().z, 0.02f);
    }
    EXPECT_NEAR(left->tip().x, fixture::kLeftTip.x, 1e-5f);
    EXPECT_EQ(debug.text(), "");  // the ball is beyond reach: not even a sweep message
}

struct TurnCase {
    float angle;
    bool pressed;
    float direction, degrees;
};

TEST(FlipperTurn, TurnsThirtyAtATimeBetweenRestAndSixty) {
    const TurnCase cases[] = {
        {0.0f, true, +1, 30}, {30.0f, true, +1, 30}, {60.0f, true, +1, 0},   {45.0f, true, +1, 15},
        {45.0f, false, -1, 30}, {15.0f, false, -1, 15}, {0.0f, false, -1, 0}, {60.5f, false, -1, 30},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << (c.pressed ? " held" : " released"));
        const World::FlipperTurn turn = World::flipperTurn(c.angle, c.pressed);
        EXPECT_EQ(turn.direction, c.direction);
        EXPECT_EQ(turn.degrees, c.degrees);
    }
    EXPECT_LE(World::flipperTurn(60.5f, true).degrees, 0.0f);  // above 60 a held key does nothing
}

TEST_F(FlipperStep, HitWhileRaisingTurnsOnlyOntoTheBall) {
    world.placeBall(onLeftArm(15.0f, 0.7f));
    world.pressLeft();

    const FlipperHit hit = world.stepLeftFlipper();

    ASSERT_TRUE(hit.hit);
    EXPECT_GT(hit.angle, 0.0f);  // an arctangent in radians, turned as degrees
    EXPECT_EQ(world.leftAngle(), hit.angle);
    EXPECT_EQ(debug.text(), "Collision detected.\ncollision detected\n");
}

TEST_F(FlipperStep, HitWhileLoweringNudgesTheFlipperUp) {
    const Vector3 halfWayUp = onLeftArm(45.0f, 0.7f);
    for (int k = 0; k < 2; ++k) {
        world.pressLeft();
        world.stepLeftFlipper();
    }
    world.placeBall(halfWayUp);

    const FlipperHit hit = world.stepLeftFlipper();

    ASSERT_TRUE(hit.hit);
    EXPECT_LT(hit.angle, 0.0f);  // signed by the lowering turn
    EXPECT_EQ(world.leftAngle(), 60.0f - hit.angle);

    world.placeBall(kFarAway);
    world.pressLeft();
    world.stepLeftFlipper();
    EXPECT_EQ(world.leftAngle(), 60.0f - hit.angle);  // above 60: a held key does nothing
    world.stepLeftFlipper();
    EXPECT_FLOAT_EQ(world.leftAngle(), 30.0f - hit.angle);
}

TEST_F(FlipperStep, StrikeRatioIsAThirtiethOfTheHitAngleWhateverTheStep) {
    for (float dt : {kGameStep, 0.01f, 0.1f}) {
        SCOPED_TRACE(dt);
        world.bindLevel(level, "height.txt");  // back at rest (the meshes stay where they were turned)
        ASSERT_EQ(world.leftAngle(), 0.0f);
        world.placeBall(onLeftArm(15.0f, 0.7f));
        const FlipperHit expected = left->sweepTest(30.0f, kUp, ball.position(), kRadius);
        char line[128];
        std::snprintf(line, sizeof line, "Moving flipper response.  angularDisplacementRatio was %f\n",
                      static_cast<double>(expected.angle * 0.033333335f));
        debug.clear();

        world.pressLeft();
        world.step(dt);

        EXPECT_NE(debug.text().find(line), std::string::npos) << debug.text();
    }
}

TEST_F(FlipperStep, BindingAgainClearsTheFlipperStateAndTheResetRequest) {
    world.pressLeft();
    world.step(kGameStep);
    world.pressRight();
    world.requestReset();

    world.bindLevel(level, "height.txt");

    EXPECT_EQ(world.leftAngle(), 0.0f);
    EXPECT_FALSE(world.isResetRequested());
    world.step(kGameStep);
    EXPECT_EQ(world.rightAngle(), 0.0f);  // the press before binding was dropped
}

}  // namespace
