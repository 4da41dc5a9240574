/*
 * Plays balls on one LiveTable and boils each step's path down to a few yes-or-no answers. load
 * must succeed first, since it sorts the meshes into roles and finds the table's box and launcher;
 * then newBall starts a game and step advances it. The answers describe the latest step only and
 * are worked out again by the next.
 */
#include "tools/tablecheck/TablePlay.h"

#include <algorithm>
#include <string_view>

#include "table/MeshKinds.h"
#include "table/TableFrame.h"

namespace {
constexpr float kRayFromAbove = 0.01f;  // units above the ball's centre a surface ray starts
constexpr float kRayDepth = 5.0f;       // units below the centre it ends: under everything
constexpr float kNearExit = 0.5f;       // units round the ramp's exit box a ride may end
constexpr std::string_view kGateNameEnd = "Gate";  // a mesh named so is a one-way gate

// Only x and z are compared; the height plays no part.
bool nearRampExit(const Vector3& p) {
    const BoundingBox& exit = table_frame::kFloorLayerBoxRampExit;
    return p.x >= exit.min.x - kNearExit && p.x <= exit.max.x + kNearExit && p.z >= exit.min.z - kNearExit &&
           p.z <= exit.max.z + kNearExit;
}
}  // namespace

bool TablePlay::load(const char* levelFile) {
    if (!table.load(levelFile)) return false;
    const Level& level = table.level();
    // The box grows from the first mesh rather than from zero, so the origin is not drawn into it.
    // The level must hold at least one mesh.
    Vector3 low = level.meshes.front()->boxMin();
    Vector3 high = level.meshes.front()->boxMax();
    for (const auto& mesh : level.meshes) {
        Role role = Role::solid;
        if (dynamic_cast<RampMesh*>(mesh.get()) != nullptr) role = Role::ramp;
        if (dynamic_cast<HoleMesh*>(mesh.get()) != nullptr) role = Role::hole;
        // The last match wins: a ramp or hole whose name ends in "Gate" counts as a gate, and
        // isRamp or isHole is false for it.
        if (mesh->name().ends_with(kGateNameEnd)) role = Role::gate;
        // Roles are looked up by mesh index, so this relies on each index being the mesh's place
        // in level.meshes.
        meshRole.push_back(role);
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], mesh->boxMin()[axis]);
            high[axis] = std::max(high[axis], mesh->boxMax()[axis]);
        }
    }
    box = BoundingBox(low, high);
    launcherIndex = level.launcher->index();
    return true;
}

void TablePlay::newBall() {
    table.restart();
    table.game().newGame();
}

const StepResult& TablePlay::step(const FlipperKeys& keys) {
    // Read before the step, which may change the layer; the ramp test below needs both values.
    const int layerBefore = ball().layer();
    const StepResult& path = table.step(keys);
    drainedNow = !path.holes.empty();
    launcherTouched = false;
    targetHit = false;
    for (const Contact& contact : path.contacts) {
        if (!contact.endsPiece) continue;
        launcherTouched = launcherTouched || contact.meshIndex == launcherIndex;
        targetHit = targetHit || contact.meshIndex == table_frame::kTargetMeshIndex;
    }
    bumperLaneMade = false;
    for (const Segment& segment : path.segments) {
        // Up the table means falling z, so a ball rolling back down through the lane does not
        // count.
        bumperLaneMade = bumperLaneMade || (segment.to.z < segment.from.z &&
                                            table_frame::kBumperLaneBox.overlapsSegment(segment.from, segment.to));
    }
    rampRideEnded = layerBefore == 1 && ball().layer() == 0 && nearRampExit(ball().position());
    return path;
}

bool TablePlay::rampUnder(const Vector3& p) const {
    const Vector3 top{p.x, p.y + kRayFromAbove, p.z};
    const Vector3 bottom{p.x, p.y - kRayDepth, p.z};
    for (const auto& mesh : table.level().meshes) {
        // The hit fraction t runs from 0 at the top to 1 at the bottom, so below 1 means a surface
        // was met. For p.y = 2 the ray goes from 2.01 to -3; the small lift catches a surface at
        // exactly p.y.
        if (isRamp(mesh->index()) && mesh->collide(top, bottom, 0.0f).t < 1.0f) return true;
    }
    return false;
}
