// The software matrices against GL's own: every turn, product and translation read
// back from the model-view stack and compared bit for bit, over the special cases GL
// has (axes along x, y or z in either direction, zero angles, axes too short to
// normalise, angles whose sine rounds to a signed zero) and many random ones. GL is in
// the state the game's frame leaves it in while the physics step runs, and in the one a
// loaded projective matrix leaves behind (GL then multiplies by the full 4 x 4 product,
// which must come to the same bits).

#include "math/Matrix4.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "support/GlContext.h"
#include "support/GlStackFrames.h"

namespace {

constexpr int kRandomCases = 20000;

enum class GlState { gameCamera, afterAProjectiveMatrix };

class Matrix4Test : public ::testing::TestWithParam<GlState> {
protected:
    void SetUp() override {
        ensureGlContext();
        if (GetParam() == GlState::gameCamera) {
            loadGameCamera();
            return;
        }
        // GL keeps in mind that the matrix was once projective, through glLoadIdentity.
        const float projective[16] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(projective);
        glLoadIdentity();
    }
};

const float kSmallestFloat = std::numeric_limits<float>::denorm_min();

// Angles where GL's shortcuts or roundings show: none, signed zeros of the sine,
// quarter and half turns, the flipper's swing, far beyond a full turn.
const float kSpecialAngles[] = {0.0f,   -0.0f,  kSmallestFloat, -kSmallestFloat, 1e-30f, 1e-6f, 30.0f, -30.0f,
                                60.0f,  90.0f,  -90.0f,         180.0f,          -180.0f, 270.0f, 360.0f, 720.0f,
                                1e6f,   0.7853982f, 57.295826f, 179.99998f};

// Axes along each coordinate axis (either way, long and short), with signed zeros,
// with one component zero, too short for GL to normalise, and none at all.
const Vector3 kSpecialAxes[] = {
    {1, 0, 0},     {-1, 0, 0},      {0, 1, 0},       {0, -1, 0},         {0, 0, 1},       {0, 0, -1},
    {2.5f, 0, 0},  {0, -0.003f, 0}, {0, 0, 1e-9f},   {-0.0f, 1, -0.0f},  {-0.0f, -1, 0},  {0, -0.0f, 1},
    {1, 1, 0},     {0, 1, -1},      {1, 0, 1},       {-0.0f, 0.6f, 0.8f}, {0.6f, -0.0f, -0.8f},
    {1e-5f, 0, 1e-5f}, {5e-5f, 5e-5f, 5e-5f}, {1e-4f, 0, 1e-7f}, {0, 0, 0},  {-0.0f, -0.0f, -0.0f},
    {0.267261f, 0.534522f, 0.801784f},
};

// A random axis: each component zero (of either sign) now and then, otherwise
// anything from tiny to large.
Vector3 randomAxis(std::mt19937& random) {
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-6, 3);
    Vector3 axis;
    for (int i = 0; i < 3; ++i) {
        const unsigned kind = random() % 8;
        axis[i] = kind == 0 ? 0.0f : kind == 1 ? -0.0f : std::ldexp(component(random), exponent(random));
    }
    return axis;
}

float randomAngle(std::mt19937& random) {
    std::uniform_real_distribution<float> angle(-400.0f, 400.0f);
    return random() % 10 == 0 ? kSpecialAngles[random() % std::size(kSpecialAngles)] : angle(random);
}

// The two states really differ: only the 4 x 4 product multiplies the infinite
// translation by the turn's zeros, into NaN.
TEST_P(Matrix4Test, GlMultipliesAsTheStateSays) {
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(INFINITY, 0, 0);
    glRotatef(90, 0, 0, 1);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glPopMatrix();
    EXPECT_EQ(GetParam() == GlState::afterAProjectiveMatrix, std::isnan(m[0]));
}

TEST_P(Matrix4Test, TurnsMatchGlRotatefForEverySpecialAngleAndAxis) {
    for (const float angle : kSpecialAngles) {
        for (const Vector3& axis : kSpecialAxes) {
            ASSERT_TRUE(sameBits(glRotation(angle, axis), Matrix4{}.rotated(angle, axis)))
                << std::hexfloat << "angle " << angle << " about (" << axis.x << ", " << axis.y << ", " << axis.z << ")";
        }
    }
}

TEST_P(Matrix4Test, TurnsMatchGlRotatefForRandomAnglesAndAxes) {
    std::mt19937 random(1);
    for (int i = 0; i < kRandomCases; ++i) {
        const float angle = randomAngle(random);
        const Vector3 axis = random() % 4 == 0 ? kSpecialAxes[random() % std::size(kSpecialAxes)] : randomAxis(random);
        ASSERT_TRUE(sameBits(glRotation(angle, axis), Matrix4{}.rotated(angle, axis)))
            << std::hexfloat << "angle " << angle << " about (" << axis.x << ", " << axis.y << ", " << axis.z << ")";
    }
}

TEST_P(Matrix4Test, ProductsOfTurnsAndTranslationsMatchGl) {
    std::mt19937 random(2);
    std::uniform_real_distribution<float> offset(-30.0f, 30.0f);
    std::vector<FrameTurn> turns;
    for (int i = 0; i < kRandomCases; ++i) {
        turns.clear();
        const unsigned count = random() % 4;
        for (unsigned k = 0; k < count; ++k) turns.push_back({randomAngle(random), randomAxis(random)});
        Vector3 shift{offset(random), offset(random), offset(random)};
        if (random() % 4 == 0) shift[static_cast<int>(random() % 3)] = -0.0f;

        Matrix4 composed;
        for (const FrameTurn& turn : turns) composed = composed.rotated(turn.angle, turn.axis);
        composed = composed.translated(shift);
        // The GL side takes its turns as a list of exactly `count` turns.
        const Matrix4 expected = count == 0   ? glTurnsAndShift({}, shift)
                                 : count == 1 ? glTurnsAndShift({turns[0]}, shift)
                                 : count == 2 ? glTurnsAndShift({turns[0], turns[1]}, shift)
                                              : glTurnsAndShift({turns[0], turns[1], turns[2]}, shift);
        ASSERT_TRUE(sameBits(expected, composed)) << "case " << i << " with " << count << " turns";
    }
}

TEST_P(Matrix4Test, AFactorAppliesLikeTheTurnItWasMadeFor) {
    const std::optional<Matrix4> none = Matrix4::rotation(0.0f, {0, 1, 0});
    EXPECT_FALSE(none.has_value());
    EXPECT_FALSE(Matrix4::rotation(45.0f, {1e-5f, 0, 1e-5f}).has_value());  // too short to normalise
    const Matrix4 start = Matrix4{}.translated({1, 2, 3});
    EXPECT_TRUE(sameBits(start, start.rotated(none)));
    const std::optional<Matrix4> turn = Matrix4::rotation(33.0f, {0.2f, 0.9f, -0.1f});
    EXPECT_TRUE(sameBits(start.rotated(33.0f, {0.2f, 0.9f, -0.1f}), start.rotated(turn)));
}

INSTANTIATE_TEST_SUITE_P(GlStates, Matrix4Test, testing::Values(GlState::gameCamera, GlState::afterAProjectiveMatrix));

}  // namespace
