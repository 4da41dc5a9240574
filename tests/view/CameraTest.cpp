#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "support/GlContext.h"
#include "view/Camera.h"

namespace {
constexpr float kTolerance = 1e-3f;
constexpr float kTwoPi = 6.28318531f;

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The placement start-up gives the camera: looking down the table from the player's end.
void placeAsAtStartUp(Camera& camera) {
    camera.setTarget({5.0f, 0.0f, -9.0f});
    camera.setPitch(0.82486898f);
    camera.setYaw(0.0f);
    camera.setDistance(15.0f);
}

TEST(Camera, ConstructionLooksAlongMinusZWithUpLeaningAway) {
    const Camera camera;
    EXPECT_EQ(camera.eye(), Vector3(0.0f, 0.0f, 30.0f));
    expectNear(camera.up(), {0.0f, 0.70710678f, -0.70710678f}, 1e-6f);
}

TEST(Camera, StartUpPlacementPutsTheEyeHighOverThePlayersEnd) {
    Camera camera;
    placeAsAtStartUp(camera);
    // The vertical term is doubled: the eye is farther than the distance from the target.
    expectNear(camera.eye(), {5.0f, 22.034f, 1.180f});
    EXPECT_NEAR(length(camera.up()), 1.0f, 1e-6f);
}

struct PitchCase {
    float start;
    bool add;        ///< addPitch by value, else setPitch to it
    float value;
    float expected;
};

class CameraPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(CameraPitch, StaysWithinEightyDegrees) {
    const PitchCase& c = GetParam();
    Camera camera;
    camera.setPitch(c.start);
    if (c.add) {
        camera.addPitch(c.value);
    } else {
        camera.setPitch(c.value);
    }
    EXPECT_EQ(camera.pitch(), c.expected);
    EXPECT_GT(camera.eye().y * c.expected, -1e-6f);  // the eye is on the pitch's side
}

INSTANTIATE_TEST_SUITE_P(Clamps, CameraPitch, ::testing::Values(
    PitchCase{0.0f, true, 2.0f, 1.3962622f},
    PitchCase{0.0f, false, -3.0f, -1.3962622f},
    PitchCase{1.3f, true, 0.2f, 1.3962622f},
    PitchCase{0.0f, false, 1.3962f, 1.3962f},      // just inside: untouched
    PitchCase{-1.3962622f, true, 0.0f, -1.3962622f}));

TEST(Camera, YawIsNotWrappedAndTheEyeRepeatsEveryTurn) {
    Camera camera;
    placeAsAtStartUp(camera);
    const Vector3 eyeBefore = camera.eye();
    camera.addYaw(kTwoPi);
    EXPECT_EQ(camera.yaw(), kTwoPi);
    expectNear(camera.eye(), eyeBefore);
    camera.addYaw(kTwoPi / 4.0f);  // a positive quarter turn moves the eye towards -x
    EXPECT_LT(camera.eye().x, camera.target().x - 5.0f);
}

TEST(Camera, ZeroDistanceKeepsTheLastUp) {
    Camera camera;
    placeAsAtStartUp(camera);
    const Vector3 upBefore = camera.up();
    camera.setDistance(0.0f);
    EXPECT_EQ(camera.eye(), camera.target());
    EXPECT_EQ(camera.up(), upBefore);
    camera.setDistance(15.0f);
    expectNear(camera.eye(), {5.0f, 22.034f, 1.180f});
}

TEST(Camera, ApplyReplacesTheModelViewWithTheLookAt) {
    ensureGlContext();
    Camera camera;
    placeAsAtStartUp(camera);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(7.0f, 7.0f, 7.0f);  // whatever was loaded before is replaced
    camera.apply();
    float view[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    glPopMatrix();
    expectNear(camera.eye().transformPoint(view), {0.0f, 0.0f, 0.0f});
    const float targetDistance = length(camera.eye() - camera.target());
    expectNear(camera.target().transformPoint(view), {0.0f, 0.0f, -targetDistance});
    // The up vector points up the screen.
    const Vector3 aboveTarget = camera.target() + camera.up();
    EXPECT_GT(aboveTarget.transformPoint(view).y, 0.9f);
}
}  // namespace
