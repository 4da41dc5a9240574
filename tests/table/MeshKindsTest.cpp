/*
 * Checks how bumpers, ramps, holes and launchers answer a ball's contact, and how bumpers and
 * holes draw. Contact tests call respond with a velocity and a normal, then compare the velocity
 * that comes back and the state the mesh keeps. Drawing tests cover the viewport with one
 * triangle, light it so that only emission gives colour, and read back a pixel. A mesh carries its
 * state from call to call, so the order of respond, fire and draw within a test matters.
 */
#include "table/MeshKinds.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "support/GlContext.h"

namespace {

// Grazing contact: v . n = 0, so the base response is the velocity itself.
const Vector3 kGrazingNormal{0, 0, 1};

// One triangle that covers the whole viewport under identity matrices.
TriangleList screenTriangle() {
    // The slanted side from (3,-1) to (-1,3) passes through (1,1), so the whole square from -1 to
    // 1 lies inside.
    TriangleList triangles;
    triangles.push_back(std::make_unique<Triangle>(Vector3(-1, -1, 0), Vector3(3, -1, 0), Vector3(-1, 3, 0)));
    return triangles;
}

class MeshKindsTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGlContext(); }

    Vector3 respond(Mesh& mesh, const Vector3& velocity, const Vector3& normal = kGrazingNormal) {
        return mesh.respond({}, {}, velocity, normal, 1.0f, 0.5f, result);
    }

    // Shared by the respond calls of one test; contacts with a hole add up in it.
    StepResult result;
};

// Lighting on with no light and black material colours: a pixel shows the emission only.
class EmissionTest : public MeshKindsTest {
protected:
    void SetUp() override {
        MeshKindsTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Only the colour buffer is cleared between draws, so a depth test could reject the same
        // triangle drawn again at the same depth.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_COLOR_MATERIAL);
        for (int light = 0; light < 8; ++light) glDisable(GL_LIGHT0 + light);
        const float black[4] = {0, 0, 0, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        glEnable(GL_LIGHTING);
        red.glow[0] = 1.0f;
        red.glow[3] = 1.0f;
        red.ambient[3] = red.diffuse[3] = red.specular[3] = 1.0f;
    }
    void TearDown() override { glDisable(GL_LIGHTING); }

    // The red channel of the middle of the picture after drawing the mesh on blue.
    int drawnRed(Mesh& mesh) {
        // The blue ground has no red in it, so a reading of 255 can only come from the glow.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        mesh.draw();
        glFinish();
        return readPixel(400, 300).r;
    }

    Material red;
};

TEST_F(MeshKindsTest, BumperKicksOnlySlowBouncesAlongTheirDirection) {
    BumperMesh bumper(screenTriangle(), nullptr, "bumper", 0);
    struct Case {
        Vector3 velocity;
        Vector3 expected;
    } const cases[] = {
        {{60, 0, 0}, {60, 0, 0}},  // faster than 50: unchanged
        {{50, 0, 0}, {60, 0, 0}},  // exactly 50 gets the kick
        {{30, 0, 0}, {40, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},    // no direction: no kick
    };
    // Up to a speed of 50 the bumper adds 10 along the direction of motion: 30 becomes 40.
    for (const Case& c : cases) EXPECT_EQ(c.expected, respond(bumper, c.velocity));
    EXPECT_TRUE(bumper.isLit());
    EXPECT_EQ(7, bumper.flashFramesLeft());
}

TEST_F(EmissionTest, BumperGlowsForSevenDrawsAfterItsLastHit) {
    BumperMesh bumper(screenTriangle(), &red, "bumper", 0);
    EXPECT_EQ(0, drawnRed(bumper));
    respond(bumper, {1, 0, 0});
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(255, drawnRed(bumper));
    respond(bumper, {1, 0, 0});  // hit again: seven more
    // After three draws four were left; the second hit sets the count back to seven instead of
    // raising it to eleven.
    for (int frame = 0; frame < 7; ++frame) EXPECT_EQ(255, drawnRed(bumper)) << "frame " << frame;
    EXPECT_FALSE(bumper.isLit());
    EXPECT_EQ(0, drawnRed(bumper));
    float emission[4];
    // GL keeps material state between draws, so an emission that was not set back could make
    // whatever is drawn next glow.
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    EXPECT_EQ(0.0f, emission[0]);
    EXPECT_EQ(1.0f, emission[3]);
}

TEST_F(EmissionTest, BumperWithoutMaterialCountsDownWithoutGlowing) {
    BumperMesh bumper(screenTriangle(), nullptr, "bumper", 0);
    respond(bumper, {1, 0, 0});
    for (int frame = 0; frame < 7; ++frame) EXPECT_EQ(0, drawnRed(bumper));
    EXPECT_FALSE(bumper.isLit());
}

TEST_F(EmissionTest, HoleDrawsNothing) {
    HoleMesh hole(screenTriangle(), &red, "hole", 0);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    hole.draw();
    glFinish();
    // Blue is read here, not red: a triangle drawn without glow would be black and would also give
    // a red of 0.
    EXPECT_EQ(255, readPixel(400, 300).b);
    EXPECT_FALSE(red.textureTried);
}

TEST_F(MeshKindsTest, RampLetsTheBallThrough) {
    RampMesh ramp(screenTriangle(), nullptr, "ramp", 0);
    EXPECT_EQ(Vector3(3, -2, 7), respond(ramp, {3, -2, 7}, {0, 0, 1}));
}

TEST_F(MeshKindsTest, HoleRecordsItselfOncePerContactAndStopsTheBall) {
    HoleMesh hole(screenTriangle(), nullptr, "hole", 5);
    EXPECT_EQ(Vector3(), hole.respond({1, 0.261f, -2}, {}, {3, 0, 4}, {0, 0, -1}, 0.02f, 0.5f, result));
    EXPECT_EQ(Vector3(), hole.respond({1, 0.261f, -2}, {}, {0, 0, 1}, {0, 0, -1}, 0.02f, 0.5f, result));
    // Equal contacts are not merged: two calls at one position leave two records.
    ASSERT_EQ(result.holes.size(), 2u);
    EXPECT_EQ(result.holes[0].meshIndex, 5);
    EXPECT_EQ(result.holes[1].ball, Vector3(1, 0.261f, -2));
}

TEST_F(MeshKindsTest, LauncherHoldsSlowBallsAndBouncesFastOnes) {
    LauncherMesh launcher(screenTriangle(), nullptr, "launcher", 0);
    EXPECT_EQ(Vector3(), respond(launcher, {0, 0, 4.9f}, {0, 0, -1}));
    EXPECT_TRUE(launcher.isBallResting());
    const Vector3 bounce = respond(launcher, {0, 0, 5.0f}, {0, 0, -1});
    // A speed of 4.9 is held and 5.0 bounces. The damped reflection comes out at z = -3, and 0.8
    // of that is -2.4.
    const Vector3 expected = 0.8f * dampedReflection({0, 0, 5.0f}, {0, 0, -1});
    EXPECT_EQ(expected, bounce);
    EXPECT_FLOAT_EQ(-2.4f, bounce.z);
}

TEST_F(MeshKindsTest, LauncherFiresAtTheNextContactOnlyAfterARest) {
    LauncherMesh launcher(screenTriangle(), nullptr, "launcher", 0);
    launcher.fire(20.0f);  // the ball never touched it
    EXPECT_FALSE(launcher.isFireRequested());
    EXPECT_EQ(Vector3(), respond(launcher, {0, 0, 1}));
    launcher.fire(20.0f);  // resting: armed, even while the ball is away
    EXPECT_TRUE(launcher.isFireRequested());
    // The shot takes the place of the usual hold of a slow ball. It uses up both the request and
    // the rest, so firing again needs a new rest first.
    EXPECT_EQ(Vector3(0, 0, -20), respond(launcher, {0, 0, 1}));
    EXPECT_FALSE(launcher.isBallResting());
    EXPECT_FALSE(launcher.isFireRequested());
    launcher.fire(20.0f);  // launched: no longer resting
    EXPECT_FALSE(launcher.isFireRequested());
}

}  // namespace
