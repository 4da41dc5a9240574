// The shipped table's collision frames and flipper turns against GL's own: every
// triangle as loaded, and three minutes of play in which every turn of either flipper
// is done again with the matrix GL gives for it, the corners and tip compared bit for
// bit, and every frame of every turned triangle compared with the one GL composes.
// A turned flipper builds its frames only when a query needs them: after every turn,
// moves all round it are asked of it and of a flipper built afresh where it stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "physics/World.h"
#include "play/PlayTable.h"
#include "support/GlContext.h"
#include "support/GlStackFrames.h"
#include "table/TableFrame.h"

namespace {

constexpr int kPlaySteps = 180 * PlayTable::kStepsPerSecond;
constexpr int kToggleChance = 15;     // percent per step that a flipper key changes
constexpr float kStillSpeed = 0.05f;  // units/s: a ball this slow on the plate is relaunched

constexpr int kMovesPerTurn = 40;       // asked of a turned flipper and of its fresh twin
constexpr float kMoveReach = 2.5f;      // units around the pivot in x and z that the moves start in

bool sameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameBits(const CollisionInfo& a, const CollisionInfo& b) {
    return std::memcmp(&a.t, &b.t, sizeof a.t) == 0 && sameBits(a.normal, b.normal);
}

// A flipper built where the turned one stands, every frame built at once. Its corners
// come from the vertex records, which read no frame.
std::unique_ptr<FlipperMesh> freshTwin(const FlipperMesh& turned) {
    const std::vector<VertexRecord>& corners = turned.vertices();
    TriangleList triangles;
    for (size_t k = 0; k + 2 < corners.size(); k += 3) {
        triangles.push_back(
            std::make_unique<Triangle>(corners[k].position, corners[k + 1].position, corners[k + 2].position));
    }
    return std::make_unique<FlipperMesh>(std::move(triangles), nullptr, turned.name(), turned.index(), turned.pivot(),
                                         turned.tip(), turned.strikeCentre());
}

// Ball moves all round the flipper, at the heights a ball rolls at and above.
testing::AssertionResult answersLikeItsFreshTwin(const FlipperMesh& turned, std::mt19937& random) {
    const std::unique_ptr<FlipperMesh> twin = freshTwin(turned);
    std::uniform_real_distribution<float> around(-kMoveReach, kMoveReach);
    std::uniform_real_distribution<float> height(0.0f, 0.8f);
    std::uniform_real_distribution<float> step(-1.0f, 1.0f);
    for (int k = 0; k < kMovesPerTurn; ++k) {
        const Vector3 start = turned.pivot() + Vector3{around(random), height(random), around(random)};
        const Vector3 end = start + Vector3{step(random), 0.1f * step(random), step(random)};
        if (!sameBits(twin->collide(start, end, 0.21f), turned.collide(start, end, 0.21f))) {
            return testing::AssertionFailure() << "move " << k << " against " << turned.name();
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult framesAsGlComposesThem(const Mesh& mesh) {
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        const Triangle& triangle = mesh.triangle(t);
        if (triangle.isDegenerate()) continue;  // neutral records, never swept
        testing::AssertionResult face = sameBits(glFaceRecord(triangle), triangle.faceRecord);
        if (!face) return face << " of triangle " << t << " of " << mesh.name();
        for (int i = 0; i < 3; ++i) {
            testing::AssertionResult edge = sameBits(glEdgeRecord(triangle, i), triangle.edgeRecords[i]);
            if (!edge) return edge << " " << i << " of triangle " << t << " of " << mesh.name();
        }
    }
    return testing::AssertionSuccess();
}

// A flipper's corners and tip as GL's turn matrices would have moved them.
struct GlTurnedFlipper {
    explicit GlTurnedFlipper(const FlipperMesh& flipper) : tip(flipper.tip()) {
        for (int t = 0; t < flipper.triangleCount(); ++t) {
            for (const Vector3& corner : flipper.triangle(t).corners) corners.push_back(corner);
        }
    }
    void turn(const FlipperMesh& flipper, float degrees, const Vector3& axis) {
        const Matrix4 m = glRotation(degrees, axis);
        const Vector3 centre{flipper.pivot().x, 0.0f, flipper.pivot().z};
        for (Vector3& corner : corners) corner = (corner - centre).transformPoint(m.m) + centre;
        tip = (tip - centre).transformPoint(m.m) + centre;
    }
    testing::AssertionResult matches(const FlipperMesh& flipper) const {
        if (!sameBits(tip, flipper.tip())) return testing::AssertionFailure() << "tip of " << flipper.name();
        size_t next = 0;
        for (int t = 0; t < flipper.triangleCount(); ++t) {
            for (const Vector3& corner : flipper.triangle(t).corners) {
                if (!sameBits(corners[next++], corner)) {
                    return testing::AssertionFailure() << "corner of triangle " << t << " of " << flipper.name();
                }
            }
        }
        return testing::AssertionSuccess();
    }
    std::vector<Vector3> corners;
    Vector3 tip;
};

TEST(ShippedTableFrames, EveryTriangleAsLoadedHasTheFramesGlComposes) {
    ensureGlContext();
    const PlayTable table;
    loadGameCamera();
    for (const std::unique_ptr<Mesh>& mesh : table.level().meshes) EXPECT_TRUE(framesAsGlComposesThem(*mesh));
}

TEST(ShippedTableFrames, EveryFlipperTurnOfThreeMinutesOfPlayMovesFramesAndAnswersLikeGl) {
    ensureGlContext();
    PlayTable table;
    loadGameCamera();
    const FlipperMesh& left = *table.level().leftFlipper;
    const FlipperMesh& right = *table.level().rightFlipper;
    GlTurnedFlipper leftOnGl(left);
    GlTurnedFlipper rightOnGl(right);
    const World& world = table.game().world();
    std::mt19937 random(4243);
    std::mt19937 moves(4244);
    bool leftHeld = false;
    bool rightHeld = false;
    std::vector<float> angles;
    for (int step = 0; step < kPlaySteps; ++step) {
        if (random() % 100 < kToggleChance) leftHeld = !leftHeld;
        if (random() % 100 < kToggleChance) rightHeld = !rightHeld;
        table.step(leftHeld, rightHeld);
        // The right flipper turns about the table's normal reversed.
        if (world.leftTurn() != 0.0f) {
            ASSERT_TRUE(answersLikeItsFreshTwin(left, moves)) << "step " << step;
            leftOnGl.turn(left, world.leftTurn(), world.tableNormal());
            ASSERT_TRUE(leftOnGl.matches(left)) << "step " << step;
            ASSERT_TRUE(framesAsGlComposesThem(left)) << "step " << step;
            angles.push_back(world.leftTurn());
        }
        if (world.rightTurn() != 0.0f) {
            ASSERT_TRUE(answersLikeItsFreshTwin(right, moves)) << "step " << step;
            rightOnGl.turn(right, world.rightTurn(), -world.tableNormal());
            ASSERT_TRUE(rightOnGl.matches(right)) << "step " << step;
            ASSERT_TRUE(framesAsGlComposesThem(right)) << "step " << step;
            angles.push_back(world.rightTurn());
        }
        if (table.isOnLauncher() && length(table.ball().velocity()) < kStillSpeed) {
            table.game().launch(table_frame::kFullLaunchSpeed);
        }
    }
    // Full swings both ways, and turns a struck ball cut short.
    const auto count = [&](auto pick) { return std::count_if(angles.begin(), angles.end(), pick); };
    EXPECT_GT(count([](float a) { return a == 30.0f; }), 100);
    EXPECT_GT(count([](float a) { return a == -30.0f; }), 100);
    EXPECT_GT(count([](float a) { return a != 30.0f && a != -30.0f; }), 5);
}

}  // namespace
