#pragma once
// Where a point stands against a flipper's arm: across it (positive on the side the
// arm swings up towards) and along it (0 at the pivot, 1 at the tip); and whether the
// ball's path of one step went through the arm.

#include <cmath>

#include "flippers/FlipperMesh.h"
#include "table/StepResult.h"

struct ArmPlace {
    float across = 0.0f;  ///< units from the arm's centre line
    float along = 0.0f;   ///< fraction of the arm's length
};

// A flipper's arm as it stands at one moment: the centre line from pivot to tip.
// leftHanded: the left flipper, which swings up turning the other way from the right one.
struct ArmLine {
    Vector3 pivot;
    Vector3 tip;
    bool leftHanded = true;
};

inline ArmLine armLineOf(const FlipperMesh& flipper, bool leftHanded) {
    return {flipper.pivot(), flipper.tip(), leftHanded};
}

inline ArmPlace placeOnArm(const ArmLine& line, const Vector3& p) {
    const Vector3 arm = line.tip - line.pivot;
    const Vector3 d = p - line.pivot;
    const float armLength = std::hypot(arm.x, arm.z);
    const float across = (line.leftHanded ? 1.0f : -1.0f) * (d.x * arm.z - d.z * arm.x) / armLength;
    return {across, (d.x * arm.x + d.z * arm.z) / (armLength * armLength)};
}

inline ArmPlace placeOnArm(const FlipperMesh& flipper, bool leftHanded, const Vector3& p) {
    return placeOnArm(armLineOf(flipper, leftHanded), p);
}

// A point `along` the arm (0 pivot, 1 tip), `out` units off it on the side it swings up towards.
inline Vector3 besideArm(const FlipperMesh& flipper, bool leftHanded, float along, float out) {
    const Vector3 arm = flipper.tip() - flipper.pivot();
    Vector3 up = normalized(Vector3{arm.z, 0.0f, -arm.x});
    if (!leftHanded) up = -up;
    return flipper.pivot() + along * arm + out * up;
}

inline bool withinArm(float along) { return along > 0 && along < 1; }

// Does the straight piece from `from` to `to` cross the arm's centre line between the
// pivot and the tip? Round the tip or the pivot is not across. A point on the line
// counts as behind it, so a path that touches the line and goes on crosses it once.
inline bool crossesArm(const ArmPlace& from, const ArmPlace& to) {
    if ((from.across > 0) == (to.across > 0)) return false;
    const float t = from.across / (from.across - to.across);
    return withinArm(from.along + t * (to.along - from.along));
}

// Did one step take the ball through the arm? In a step the arm turns first, from
// `before` to `after`, while the ball stands at `start`; then the ball travels the
// step's pieces of path, every one of them against the turned arm. Each time the turn
// sweeps the centre line past the ball's centre, or a piece of path crosses it, the
// ball changes sides; it went through when it ends on the other side. (The game moves
// a ball that a turn leaves inside the bar back out on the side the arm moved
// towards: a piece of path that undoes the sweep.) Pieces are taken one by one, so a
// ball that goes round the tip within a step has not gone through, wherever it ends.
inline bool wentThroughArm(const ArmLine& before, const ArmLine& after, const Vector3& start, const StepResult& path) {
    const ArmPlace startBefore = placeOnArm(before, start);
    const ArmPlace startAfter = placeOnArm(after, start);
    bool otherSide = (startBefore.across > 0) != (startAfter.across > 0) && withinArm(startBefore.along) &&
                     withinArm(startAfter.along);
    for (const Segment& piece : path.segments) {
        if (crossesArm(placeOnArm(after, piece.from), placeOnArm(after, piece.to))) otherSide = !otherSide;
    }
    return otherSide;
}
