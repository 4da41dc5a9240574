// The tree under every mesh on the shipped table: three minutes of real play (launches,
// random flipper presses, the flippers turning) with every move of every step asked
// of every mesh twice, through the tree and by the full sweep, and compared bit for
// bit; and the same for the height map's rays.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "physics/World.h"
#include "play/PlayTable.h"
#include "table/TableFrame.h"

namespace {

constexpr int kPlaySteps = 180 * PlayTable::kStepsPerSecond;
constexpr int kToggleChance = 15;          // percent per step that a flipper key changes
constexpr float kStillSpeed = 0.05f;       // units/s: a ball this slow on the plate is relaunched
constexpr float kOvershoot = 2.0f;         // the pieces of path are also asked this much longer

bool sameBits(const CollisionInfo& a, const CollisionInfo& b) {
    return std::memcmp(&a.t, &b.t, sizeof a.t) == 0 && std::memcmp(&a.normal, &b.normal, sizeof a.normal) == 0;
}

TEST(RecordedPlayCollision, EveryMoveOfThreeMinutesOfPlayAnswersLikeTheFullSweep) {
    PlayTable table;
    std::mt19937 random(4242);
    bool leftHeld = false;
    bool rightHeld = false;
    int contacts = 0;
    int moves = 0;
    std::vector<std::pair<Vector3, Vector3>> asked;
    for (int step = 0; step < kPlaySteps; ++step) {
        if (random() % 100 < kToggleChance) leftHeld = !leftHeld;
        if (random() % 100 < kToggleChance) rightHeld = !rightHeld;
        const Vector3 before = table.ball().position();
        const Vector3 heading = before + PlayTable::kGameStep * table.ball().velocity();
        const StepResult& result = table.step(leftHeld, rightHeld);

        asked.assign({{before, heading}});
        for (const Segment& piece : result.segments) {
            asked.emplace_back(piece.from, piece.to);
            asked.emplace_back(piece.from, piece.from + kOvershoot * (piece.to - piece.from));
        }
        const float radius = table.ball().radius();
        for (const auto& [start, end] : asked) {
            for (const std::unique_ptr<Mesh>& mesh : table.level().meshes) {
                const CollisionInfo quick = mesh->collide(start, end, radius);
                const CollisionInfo full = mesh->collideExhaustive(start, end, radius);
                ASSERT_TRUE(sameBits(quick, full)) << "step " << step << ", mesh " << mesh->name();
                if (full.t < 1.0f) ++contacts;
            }
            ++moves;
        }
        if (table.isOnLauncher() && length(table.ball().velocity()) < kStillSpeed) {
            table.game().launch(table_frame::kFullLaunchSpeed);
        }
    }
    EXPECT_GT(contacts, moves / 10);  // the play touched the table often
}

TEST(RecordedPlayCollision, EveryHeightRayAnswersLikeTheFullSweep) {
    PlayTable table;
    int contacts = 0;
    for (int i = 0; i < World::kGridRows; ++i) {
        for (int j = 0; j < World::kGridColumns; ++j) {
            const Vector3 top{0.1f * static_cast<float>(i), 4.0f, -0.1f * static_cast<float>(j)};
            const Vector3 bottom{top.x, 0.0f, top.z};
            for (const std::unique_ptr<Mesh>& mesh : table.level().meshes) {
                const CollisionInfo full = mesh->collideExhaustive(top, bottom, 0.0f);
                ASSERT_TRUE(sameBits(mesh->collide(top, bottom, 0.0f), full)) << "node " << i << ", " << j << ", mesh "
                                                                             << mesh->name();
                if (full.t < 1.0f) ++contacts;
            }
        }
    }
    EXPECT_GT(contacts, World::kGridRows * World::kGridColumns / 10);  // the ramp, walls and posts
}

}  // namespace
