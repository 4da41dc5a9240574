#include "tools/CheckFixtures.h"

#include <cmath>

#include "tools/tablebuilder/LevelFileWriter.h"
#include "tools/tablebuilder/Table.h"
#include "table/TableFrame.h"

namespace {
namespace frame = table_frame;

constexpr int kNoMaterial = -1;
constexpr float kWallTop = 0.8f;
constexpr float kBarTop = 0.5f;
constexpr float kAloftBarBottom = 0.6f;  // above a ball on the floor (its centre 0.261 up, radius 0.21)
constexpr float kAloftBarTop = 0.75f;
constexpr float kSlabThickness = 0.1f;
constexpr float kLaneWallX = 9.95f;
constexpr float kLaneTopZ = -14.5f;
constexpr float kPlateZ = -1.7f;
constexpr float kDrainZ = -0.3f;

BuiltMesh floorMesh() {
    MeshBuilder mesh("pln", "Floor", kNoMaterial);
    mesh.cap({{frame::kLeftX, frame::kBottomZ},
              {frame::kRightX, frame::kBottomZ},
              {frame::kRightX, frame::kTopZ},
              {frame::kLeftX, frame::kTopZ}},
             0.0f, {0.0f, 1.0f, 0.0f});
    return std::move(mesh).finish();
}

BuiltMesh orientationMesh() {
    MeshBuilder mesh("orn", "Orientation", kNoMaterial);
    mesh.triangle({0.25f, 0.0f, -0.25f}, {0.5f, 0.0f, -0.25f}, {0.25f, 0.0f, -0.5f}, {0.0f, 1.0f, 0.0f});
    return std::move(mesh).finish();
}

// Mesh 2, the target: a closed block against the top wall.
BuiltMesh targetMesh() {
    MeshBuilder mesh("pln", "Target", kNoMaterial);
    mesh.prism({{4.5f, frame::kTopZ}, {5.5f, frame::kTopZ}, {5.5f, -19.7f}, {4.5f, -19.7f}}, 0.0f, kWallTop, false);
    return std::move(mesh).finish();
}

BuiltMesh flipperMesh(const char* name, const PlanePoint& pivot, const PlanePoint& tip, bool aloft = false) {
    const PlanePoint along = directionBetween(pivot, tip);
    const PlanePoint side = leftOf(along);
    MeshBuilder mesh("flp", name, kNoMaterial);
    mesh.prism({offsetBy(pivot, side, 0.1f), offsetBy(pivot, along, -0.1f), offsetBy(pivot, side, -0.1f),
                offsetBy(tip, side, -0.05f), offsetBy(tip, along, 0.05f), offsetBy(tip, side, 0.05f)},
               aloft ? kAloftBarBottom : 0.0f, aloft ? kAloftBarTop : kBarTop, true);
    return std::move(mesh).finish();
}

BuiltMesh launcherMesh() {
    MeshBuilder mesh("lau", "Plate", kNoMaterial);
    mesh.wall({{kLaneWallX, kPlateZ}, {frame::kRightX, kPlateZ}}, 0.0f, kWallTop, WallSides::left);
    return std::move(mesh).finish();
}

BuiltMesh drainMesh() {
    MeshBuilder mesh("hol", "Drain", kNoMaterial);
    mesh.wall({{frame::kLeftX, kDrainZ}, {kLaneWallX, kDrainZ}}, 0.0f, kWallTop, WallSides::left);
    return std::move(mesh).finish();
}

// The outer wall facing in, its top-right corner cut; the left side may have a gap.
BuiltMesh outerWall(bool gap) {
    const FixturePlace hole = fixturePlace(FixtureFault::wallGap);
    MeshBuilder mesh("pln", "OuterWall", kNoMaterial);
    const std::vector<PlanePoint> upperRun = {{frame::kLeftX, gap ? hole.lowZ : frame::kBottomZ},
                                              {frame::kLeftX, frame::kTopZ},
                                              {8.0f, frame::kTopZ},
                                              {frame::kRightX, -17.0f},
                                              {frame::kRightX, frame::kBottomZ}};
    mesh.wall(upperRun, 0.0f, kWallTop, WallSides::right);
    if (gap)
        mesh.wall({{frame::kLeftX, frame::kBottomZ}, {frame::kLeftX, hole.highZ}}, 0.0f, kWallTop, WallSides::right);
    return std::move(mesh).finish();
}

BuiltMesh laneWall() {
    MeshBuilder mesh("pln", "LaneWall", kNoMaterial);
    mesh.slab({{kLaneWallX, frame::kBottomZ}, {kLaneWallX, kLaneTopZ}}, kSlabThickness, 0.0f, kWallTop);
    return std::move(mesh).finish();
}

// The ramp lane: fenced on both sides and at the top, open at the bottom, over the
// layer-1 box and the floor box below it, so a ball can only come in past both boxes
// (onto layer 1) and leave past both (back onto the floor).
constexpr float kLaneLeftX = 2.55f;
constexpr float kLaneRightX = 4.5f;
constexpr float kLaneBottomZ = -7.7f;
constexpr float kLaneEndZ = -16.0f;
constexpr float kShortRampEndZ = -11.0f;  // where the ramp of the faulty lane stops

BuiltMesh rampLaneWalls() {
    MeshBuilder mesh("pln", "RampLaneWalls", kNoMaterial);
    mesh.slab(
        {{kLaneLeftX, kLaneBottomZ}, {kLaneLeftX, kLaneEndZ}, {kLaneRightX, kLaneEndZ}, {kLaneRightX, kLaneBottomZ}},
        kSlabThickness, 0.0f, kWallTop);
    return std::move(mesh).finish();
}

BuiltMesh rampMesh(bool shortRamp) {
    MeshBuilder mesh("rmp", "Ramp", kNoMaterial);
    const float end = shortRamp ? kShortRampEndZ : kLaneEndZ;
    mesh.cap({{kLaneLeftX, kLaneBottomZ}, {kLaneRightX, kLaneBottomZ}, {kLaneRightX, end}, {kLaneLeftX, end}}, 0.0f,
             {0.0f, 1.0f, 0.0f});
    return std::move(mesh).finish();
}

BuiltMesh backwardsWall(const char* name) {
    MeshBuilder mesh("pln", name, kNoMaterial);
    // Walking to the right, the right side is down the table: the wall faces away from falling balls.
    mesh.wall({{5.0f, -11.0f}, {9.0f, -11.0f}}, 0.0f, kWallTop, WallSides::right);
    return std::move(mesh).finish();
}

BuiltMesh cup() {
    MeshBuilder mesh("pln", "Cup", kNoMaterial);
    mesh.slab({{5.5f, -13.0f}, {5.5f, -12.0f}, {8.0f, -12.0f}, {8.0f, -13.0f}}, kSlabThickness, 0.0f, kWallTop);
    return std::move(mesh).finish();
}

// On the side the right arm swings up towards, clear of its bar, from 0.82 to 0.92 of
// its length: the lowered arm slopes down towards the tip, into the post.
BuiltMesh armStop() {
    const PlanePoint along = directionBetween(frame::kRightPivot, frame::kRightTip);
    PlanePoint up = leftOf(along);
    if (up.z > 0) up = {-up.x, -up.z};
    const float armLength = std::hypot(frame::kRightTip.x - frame::kRightPivot.x, frame::kRightTip.z - frame::kRightPivot.z);
    const auto corner = [&](float fraction, float out) {
        return offsetBy(offsetBy(frame::kRightPivot, along, fraction * armLength), up, out);
    };
    MeshBuilder mesh("pln", "ArmStop", kNoMaterial);
    mesh.prism({corner(0.82f, 0.07f), corner(0.92f, 0.07f), corner(0.92f, 0.4f), corner(0.82f, 0.4f)}, 0.0f,
               kWallTop, false);
    return std::move(mesh).finish();
}

// A slab falling from the launcher lane's wall to the left, above the flippers, that
// leaves a ball room to pass only between its end and the left wall; under the pivots'
// line a guide falls the other way and carries that ball to the middle of the hole.
constexpr PlanePoint kCloserHigh{kLaneWallX, -4.4f};
constexpr PlanePoint kCloserLow{1.0f, -3.0f};
constexpr PlanePoint kCarrierHigh{frame::kLeftX, -2.0f};
constexpr PlanePoint kCarrierLow{5.2f, -0.6f};

BuiltMesh outlaneOnlyWalls() {
    MeshBuilder mesh("pln", "OutlaneOnly", kNoMaterial);
    mesh.slab({kCloserLow, kCloserHigh}, kSlabThickness, 0.0f, kWallTop);
    mesh.slab({kCarrierHigh, kCarrierLow}, kSlabThickness, 0.0f, kWallTop);
    return std::move(mesh).finish();
}

}  // namespace

FixturePlace fixturePlace(FixtureFault fault) {
    switch (fault) {
        // A ball may also clip the open end of the wall at the gap.
        case FixtureFault::wallGap: return {-3.0f, 0.3f, -12.5f, -5.0f, "outside the table", "inside a mesh"};
        case FixtureFault::wallFacingAway: return {4.7f, 9.3f, -11.3f, -10.7f, "inside a mesh", nullptr};
        // A ball resting on the top of the cup's rim may also creep into the rim.
        case FixtureFault::trappingLedge: return {5.2f, 8.3f, -13.3f, -11.9f, "no progress", "inside a mesh"};
        case FixtureFault::rampOffLayer:
            return {kLaneLeftX, kLaneRightX, kLaneEndZ, kShortRampEndZ + 0.2f, "layer 1 off the ramp", nullptr};
        // Where a step that rolled under the arm ends: below it, as far as the drain.
        case FixtureFault::flipperAloft: return {4.5f, 7.5f, -3.9f, kDrainZ, "through a flipper", nullptr};
        case FixtureFault::armStop:  // the flipper probes find it
        case FixtureFault::leftOutlaneOnly:
        case FixtureFault::gateFacingAway:
        case FixtureFault::none: break;
    }
    return {0, 0, 0, 0, "", nullptr};
}

std::string fixtureTableText(FixtureFault fault) {
    Table table;
    table.meshes.push_back(floorMesh());
    table.meshes.push_back(orientationMesh());
    table.meshes.push_back(targetMesh());
    table.meshes.push_back(flipperMesh("LeftFlipperMesh", frame::kLeftPivot, frame::kLeftTip));
    table.meshes.push_back(
        flipperMesh("RightFlipperMesh", frame::kRightPivot, frame::kRightTip, fault == FixtureFault::flipperAloft));
    table.meshes.push_back(launcherMesh());
    table.meshes.push_back(drainMesh());
    table.meshes.push_back(outerWall(fault == FixtureFault::wallGap));
    table.meshes.push_back(laneWall());
    table.meshes.push_back(rampLaneWalls());
    table.meshes.push_back(rampMesh(fault == FixtureFault::rampOffLayer));
    if (fault == FixtureFault::wallFacingAway) table.meshes.push_back(backwardsWall("BackwardsWall"));
    if (fault == FixtureFault::gateFacingAway) table.meshes.push_back(backwardsWall("BackwardsGate"));
    if (fault == FixtureFault::trappingLedge) table.meshes.push_back(cup());
    if (fault == FixtureFault::armStop) table.meshes.push_back(armStop());
    if (fault == FixtureFault::leftOutlaneOnly) table.meshes.push_back(outlaneOnlyWalls());
    MaterialEntry plain;  // the file needs one material; no mesh names it
    plain.name = "Plain";
    plain.diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    table.materials.push_back(plain);
    return levelFileText(table);
}
