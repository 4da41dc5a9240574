// Long random play on the closed fixture table: flipper presses, launches and nudges
// from a seeded generator. The ball must stay finite, inside the walls and out of the
// flippers, every step must return, and the same seed must give the same path to the bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "physics/FixtureTable.h"
#include "physics/World.h"
#include "platform/DebugChannel.h"
#include "support/TempDir.h"

namespace {

constexpr float kGameStep = 0.033333335f;
constexpr int kSteps = 20000;                   // about 11 minutes of play per run
constexpr std::uint32_t kToggleChance = 12;     // in 100 per step, a flipper key changes state
constexpr std::uint32_t kLaunchChance = 2;      // in 100 per step, the launch key is released
constexpr std::uint32_t kNudgeChance = 1;       // in 100 per step, the table is nudged
constexpr float kMaxNudge = 2.0f;               // units/s per axis

struct PlayedGame {
    std::vector<Vector3> path;  // the ball's centre after every step
    int holeHits = 0;
};

float uniform(std::mt19937& random, float low, float high) {
    return low + (high - low) * static_cast<float>(random() >> 8) / static_cast<float>(1u << 24);
}

bool isFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool isInsideTheWalls(const Vector3& p) {
    return p.x >= 0 && p.x <= fixture::kTableWidth && p.z <= 0 && p.z >= -fixture::kTableLength;
}

// The ball's centre has passed into a flipper's bar: closer to its arm, on the table,
// than the bar's narrowest half-width.
bool isInsideFlipper(const Vector3& p, const FlipperMesh& flipper) {
    constexpr float kBarHalfWidth = 0.05f;
    const Vector3 a{flipper.pivot().x, 0.0f, flipper.pivot().z};
    const Vector3 arm = Vector3{flipper.tip().x, 0.0f, flipper.tip().z} - a;
    const Vector3 q{p.x, 0.0f, p.z};
    const float along = std::fmin(1.0f, std::fmax(0.0f, dot(q - a, arm) / dot(arm, arm)));
    return length(q - (a + along * arm)) < kBarHalfWidth;
}

PlayedGame play(std::uint32_t seed) {
    Level level = fixture::buildTable();
    Ball ball{fixture::kBallStart, {}, 0.21f};
    PlayedGame run;
    World world{ball, [&run, &world] {
                    ++run.holeHits;
                    world.placeBall(fixture::kBallStart);
                    world.setBallVelocity({});
                    world.requestReset();
                }};
    world.bindLevel(level, "height.txt");
    world.placeBall(fixture::kBallStart);

    std::mt19937 random(seed);
    bool leftHeld = false, rightHeld = false;
    run.path.reserve(kSteps);
    for (int step = 0; step < kSteps; ++step) {
        if (random() % 100 < kToggleChance) leftHeld = !leftHeld;
        if (random() % 100 < kToggleChance) rightHeld = !rightHeld;
        if (leftHeld) world.pressLeft();
        if (rightHeld) world.pressRight();
        if (random() % 100 < kLaunchChance) world.fireLauncher(uniform(random, 10.0f, 40.0f));
        if (random() % 100 < kNudgeChance)
            world.addImpulse({uniform(random, -kMaxNudge, kMaxNudge), 0.0f, uniform(random, -kMaxNudge, kMaxNudge)});

        world.step(kGameStep);

        const Vector3& p = ball.position();
        run.path.push_back(p);
        if (!isFinite(p) || !isFinite(ball.velocity()) || !isInsideTheWalls(p) ||
            isInsideFlipper(p, *level.leftFlipper) || isInsideFlipper(p, *level.rightFlipper)) {
            ADD_FAILURE() << "seed " << seed << " step " << step << ": ball at " << p.x << ", " << p.y << ", " << p.z;
            break;
        }
    }
    return run;
}

class Soak : public testing::TestWithParam<std::uint32_t> {
protected:
    DebugCapture debug;  // flipper and strike lines
    ScopedTempDir folder;
};

TEST_P(Soak, BallStaysFiniteInsideTheWallsAndRepeatsExactly) {
    const PlayedGame first = play(GetParam());
    ASSERT_EQ(first.path.size(), static_cast<size_t>(kSteps));
    EXPECT_GT(first.holeHits, 0);  // the ball really was in play

    const PlayedGame second = play(GetParam());
    ASSERT_EQ(second.path.size(), first.path.size());
    for (size_t k = 0; k < first.path.size(); ++k) {
        ASSERT_EQ(first.path[k], second.path[k]) << "step " << k;
    }
    EXPECT_EQ(second.holeHits, first.holeHits);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, testing::Values(1u, 20240611u, 987654321u));

}  // namespace
