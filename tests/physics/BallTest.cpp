#include <gtest/gtest.h>

#include <GL/gl.h>

#include "physics/World.h"
#include "platform/DebugChannel.h"
#include "support/GlContext.h"

namespace {

constexpr float kRadius = 0.21f;

class BallRules : public testing::Test {
protected:
    Ball ball{{10.3f, 0.0f, -2.5f}, {0.0f, 0.0f, 0.0f}, kRadius};
    // Declared after the ball because it is built from it; changes made through the world show up
    // in this same ball.
    World world{ball};  // no level bound: both layers are flat
};

TEST_F(BallRules, VelocityLosesItsVerticalPart) {
    ball.setVelocity({3.0f, 7.0f, -2.0f});
    EXPECT_EQ(ball.velocity(), (Vector3{3.0f, 0.0f, -2.0f}));

    world.setBallVelocity({0.0f, 0.0f, 2.0f});
    // The impulse adds to the velocity already set, and its upward 5 is dropped.
    world.addImpulse({1.0f, 5.0f, 0.0f});
    EXPECT_EQ(ball.velocity(), (Vector3{1.0f, 0.0f, 2.0f}));
}

TEST_F(BallRules, PositionTakesItsHeightFromTheMap) {
    ball.setPosition({5.0f, 100.0f, -10.0f});
    EXPECT_EQ(ball.position().x, 5.0f);
    EXPECT_EQ(ball.position().z, -10.0f);
    // The requested height of 100 is discarded; the result is the radius plus two small offsets,
    // 0.261 in all.
    EXPECT_FLOAT_EQ(ball.position().y, 0.21f + 0.001f + 0.05f);
}

TEST_F(BallRules, OnlyLayersZeroAndOneAreAccepted) {
    DebugCapture debug;
    for (int invalid : {2, -1}) {
        ball.setLayer(invalid);
        EXPECT_EQ(debug.text(), "Invalid heightMap!!!\n");
        EXPECT_EQ(ball.layer(), 0);
        // Emptied so that the next round sees only its own message.
        debug.clear();
    }
    world.setBallLayer(1);
    EXPECT_EQ(ball.layer(), 1);
    EXPECT_EQ(debug.text(), "");
}

TEST_F(BallRules, RestsWhenTheLastFiveStepsHardlyMoved) {
    const Vector3 rolling{1.0f, 0.0f, 0.0f};
    ball.setVelocity(rolling);
    for (int k = 0; k < 4; ++k) ball.recordTravel(0.001f);
    EXPECT_EQ(ball.velocity(), rolling);  // four steps are not enough to judge
    ball.recordTravel(0.001f);
    EXPECT_EQ(ball.velocity(), Vector3{});

    // Every later step judges the newest five: one long step keeps the ball going until
    // it drops out of them.
    ball.setVelocity(rolling);
    ball.recordTravel(0.1f);
    for (int k = 0; k < 4; ++k) {
        ball.recordTravel(0.001f);
        EXPECT_EQ(ball.velocity(), rolling);
    }
    // After four short steps the 0.1 was still the oldest of the five; this one pushes it out.
    ball.recordTravel(0.001f);
    EXPECT_EQ(ball.velocity(), Vector3{});
}

TEST_F(BallRules, DrawsTheSteelSphereOnlyWhenAsked) {
    ensureGlContext();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);  // as the game draws: the shadow lies behind the ball
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    world.placeBall({0.0f, 0.0f, 0.0f});
    const int x = viewport[0] + viewport[2] / 2;
    const int y = viewport[1] + static_cast<int>(static_cast<float>(viewport[3]) * (1.0f + ball.position().y) / 2);

    for (bool drawBall : {true, false}) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        world.draw(drawBall);
        const Rgb pixel = readPixel(x, y);
        // Unlit, the ball's middle shows its reflection of the room's horizon: a
        // bluish grey, 0.9 of the map.
        if (drawBall) {
            EXPECT_GT(pixel.r, 40) << "the steel shows";
            EXPECT_LE(pixel.r, pixel.b);
            EXPECT_LT(pixel.b - pixel.r, 40);
        } else {
            EXPECT_EQ(pixel.r + pixel.g + pixel.b, 0);
        }
    }
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

}  // namespace
