#include "tools/tablecheck/FaultProbe.h"

#include <cmath>

#include "collision/ClosestPoint.h"
#include "table/TableFrame.h"
#include "tools/tablecheck/GateDistance.h"

namespace {

constexpr float kInsideDepth = 0.02f;                             // deeper than this into a surface is inside it
constexpr float kProgressRadius = 0.3f;                           // a ball that stays within this circle ...
constexpr int kNoProgressSteps = 5 * TablePlay::kStepsPerSecond;  // ... this long makes no progress
constexpr int kNearLauncherSteps = TablePlay::kStepsPerSecond;    // since it last touched the launcher

bool isFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool inside(const BoundingBox& box, const Vector3& p, float margin) {
    return p.x >= box.min.x - margin && p.x <= box.max.x + margin && p.y >= box.min.y - margin &&
           p.y <= box.max.y + margin && p.z >= box.min.z - margin && p.z <= box.max.z + margin;
}

}  // namespace

FaultProbe::FaultProbe(const TablePlay& play, float slowStepMs)
    : table(&play), slowStep(slowStepMs), passingGate(play.level().meshes.size(), 0) {}

void FaultProbe::before() {
    previous = table->ball().position();
    leftBefore = armLineOf(*table->level().leftFlipper, true);
    rightBefore = armLineOf(*table->level().rightFlipper, false);
}

void FaultProbe::report(FaultKind kind, int step, const Vector3& p, int mesh) {
    if (seen[static_cast<int>(kind)]) return;
    seen[static_cast<int>(kind)] = true;
    found.push_back({kind, step, p, mesh});
}

bool FaultProbe::after(const StepResult& path, double cpuMs, int step) {
    const Ball& ball = table->ball();
    const Vector3 p = ball.position();
    if (slowStep > 0 && cpuMs > slowStep) report(FaultKind::slowStep, step, p);
    if (table->world().subStepCapReached()) report(FaultKind::subStepCap, step, p);
    if (!isFinite(p) || !isFinite(ball.velocity())) {
        report(FaultKind::nonFinite, step, p);
        return true;
    }
    if (!inside(table->tableBox(), p, 0.0f)) {
        report(FaultKind::outsideTable, step, p);
        return true;
    }
    followGates(path);
    const int mesh = meshInside(p);
    if (mesh >= 0) report(FaultKind::insideMesh, step, p, mesh);
    if (throughFlipper(path)) report(FaultKind::throughFlipper, step, p);
    if (offTheRamp(p)) report(FaultKind::offTheRamp, step, p);
    if (std::fabs(p.y - previous.y) > ball.radius()) report(FaultKind::heightJump, step, p);
    if (makesNoProgress(p)) {
        report(FaultKind::noProgress, step, p);
        return true;
    }
    return false;
}

// The first solid mesh the ball sinks into, or -1.
int FaultProbe::meshInside(const Vector3& p) const {
    const Level& level = table->level();
    const float radius = table->ball().radius();
    for (const auto& mesh : level.meshes) {
        if (table->isRamp(mesh->index()) || table->isHole(mesh->index())) continue;
        const auto* flipper = dynamic_cast<const FlipperMesh*>(mesh.get());
        // A flipper's box is the one it was built with, not where it has turned to.
        const bool near = flipper != nullptr ? flipper->isNear(p, radius)
                                             : inside(BoundingBox(mesh->boxMin(), mesh->boxMax()), p, radius);
        if (!near) continue;
        if (table->isGate(mesh->index()) && passingGate[static_cast<size_t>(mesh->index())] != 0) continue;
        const float distance =
            table->isGate(mesh->index()) ? distanceToFrontOf(p, *mesh) : mesh->distanceWithin(p, radius);
        if (distance < radius - kInsideDepth) return mesh->index();
    }
    return -1;
}

// A ball goes through a gate from behind when its centre crosses the plane of one of the
// gate's triangles from the back within its radius of the triangle.
bool FaultProbe::crossesFromBehind(const Segment& piece, const Mesh& gate) const {
    const float radius = table->ball().radius();
    for (int i = 0; i < gate.triangleCount(); ++i) {
        const Triangle& t = gate.triangle(i);
        const float from = dot(piece.from - t.corners[0], t.normal);
        const float to = dot(piece.to - t.corners[0], t.normal);
        if (!(from < 0.0f && to >= 0.0f)) continue;
        const Vector3 crossing = piece.from + (from / (from - to)) * (piece.to - piece.from);
        if (length(crossing - closestPointOnTriangle(crossing, t.corners[0], t.corners[1], t.corners[2])) < radius) return true;
    }
    return false;
}

void FaultProbe::followGates(const StepResult& path) {
    const float radius = table->ball().radius();
    for (const auto& mesh : table->level().meshes) {
        if (!table->isGate(mesh->index())) continue;
        char& passing = passingGate[static_cast<size_t>(mesh->index())];
        for (const Segment& piece : path.segments) passing = passing != 0 || crossesFromBehind(piece, *mesh);
        if (distanceToFrontOf(table->ball().position(), *mesh) >= radius) passing = 0;
    }
}

bool FaultProbe::throughFlipper(const StepResult& path) const {
    const Level& level = table->level();
    return wentThroughArm(leftBefore, armLineOf(*level.leftFlipper, true), previous, path) ||
           wentThroughArm(rightBefore, armLineOf(*level.rightFlipper, false), previous, path);
}

// On layer 1 the ball rides the top of the table: only a ramp may be under it, except
// in the box that lifts it, where the ramp starts.
bool FaultProbe::offTheRamp(const Vector3& p) const {
    if (table->ball().layer() != 1) return false;
    if (inside(table_frame::kRampLayerBox, {p.x, table_frame::kRampLayerBox.min.y, p.z}, table->ball().radius())) {
        return false;
    }
    return !table->rampUnder(p);
}

bool FaultProbe::makesNoProgress(const Vector3& p) {
    stepsSinceLauncher = table->touchedLauncher() ? 0 : stepsSinceLauncher + 1;
    if (std::hypot(p.x - anchor.x, p.z - anchor.z) > kProgressRadius || stepsSinceLauncher < kNearLauncherSteps) {
        anchor = p;
        stillSteps = 0;
        return false;
    }
    return ++stillSteps >= kNoProgressSteps;
}
