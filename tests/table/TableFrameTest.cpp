// The shipped level against the table's frame (table/TableFrame.h), where the level
// carries the frame's points: the flipper bars stand round their pivots and reach
// their tips, the launcher's plate lies across the lane just below both ball starts,
// mesh 2 is a plain mesh for the standup target, and the ramp lies under the box that
// lifts the ball onto it.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "platform/DebugChannel.h"
#include "table/Level.h"
#include "table/TableFrame.h"

namespace {
namespace frame = table_frame;

const Level& shippedLevel() {
    static const Level level = [] {
        const DebugCapture quiet;
        Level loaded;
        EXPECT_TRUE(loaded.load((std::string(PINBALL_SOURCE_DIR) + "/data/asciitest.txt").c_str())) << quiet.text();
        return loaded;
    }();
    return level;
}

bool overlapInPlane(const Vector3& lowA, const Vector3& highA, const Vector3& lowB, const Vector3& highB) {
    return lowA.x <= highB.x && lowB.x <= highA.x && lowA.z <= highB.z && lowB.z <= highA.z;
}

TEST(TableFrame, TheFlipperBarsStandRoundTheirPivotsAndReachTheirTips) {
    const Level& level = shippedLevel();
    ASSERT_NE(level.leftFlipper, nullptr);
    ASSERT_NE(level.rightFlipper, nullptr);
    struct Arm {
        const FlipperMesh* flipper;
        Vector3 pivot, tip;
    };
    for (const Arm& arm : {Arm{level.leftFlipper, frame::kLeftPivot, frame::kLeftTip},
                           Arm{level.rightFlipper, frame::kRightPivot, frame::kRightTip}}) {
        SCOPED_TRACE(arm.flipper->name());
        EXPECT_LT(arm.flipper->outlineDistance(arm.pivot), 0.0f);
        EXPECT_LE(arm.flipper->outlineDistance(arm.tip), 0.0f);
    }
}

TEST(TableFrame, ThePlateLiesAcrossTheLaneJustBelowBothBallStarts) {
    const LauncherMesh* plate = shippedLevel().launcher;
    ASSERT_NE(plate, nullptr);
    // A ball let go at either start rolls down the lane (+z) onto the plate.
    constexpr float kRollDown = 1.0f;  // units: at most this far
    for (const Vector3& start : {frame::kFirstBallStart, frame::kNewBallStart}) {
        EXPECT_LT(plate->boxMin().x, start.x - frame::kBallRadius);
        EXPECT_GT(plate->boxMax().x, start.x + frame::kBallRadius);
        EXPECT_GT(plate->boxMin().z, start.z + frame::kBallRadius);
        EXPECT_LT(plate->boxMin().z, start.z + kRollDown);
    }
}

TEST(TableFrame, MeshTwoIsAPlainMeshAndTheRampLiesUnderTheBoxThatLiftsTheBall) {
    const Level& level = shippedLevel();
    ASSERT_GT(level.meshCount(), frame::kTargetMeshIndex);
    const Mesh& target = *level.meshes[frame::kTargetMeshIndex];
    EXPECT_EQ(typeid(target), typeid(Mesh)) << target.name();

    bool rampUnderBox = false;
    for (const auto& mesh : level.meshes) {
        if (dynamic_cast<const RampMesh*>(mesh.get()) == nullptr) continue;
        rampUnderBox = rampUnderBox || overlapInPlane(mesh->boxMin(), mesh->boxMax(), frame::kRampLayerBox.min,
                                                      frame::kRampLayerBox.max);
    }
    EXPECT_TRUE(rampUnderBox);
}

}  // namespace
