#pragma once
// Where a point stands against a flipper's arm: across it (positive on the side the
// arm swings up towards) and along it (0 at the pivot, 1 at the tip).

#include "flippers/FlipperMesh.h"

struct ArmPlace {
    float across = 0.0f;  ///< units from the arm's centre line
    float along = 0.0f;   ///< fraction of the arm's length
};

// leftHanded: the left flipper, which swings up turning the other way from the right one.
inline ArmPlace placeOnArm(const FlipperMesh& flipper, bool leftHanded, const Vector3& p) {
    const Vector3 arm = flipper.tip() - flipper.pivot();
    const Vector3 d = p - flipper.pivot();
    const float armLength = std::hypot(arm.x, arm.z);
    const float across = (leftHanded ? 1.0f : -1.0f) * (d.x * arm.z - d.z * arm.x) / armLength;
    return {across, (d.x * arm.x + d.z * arm.z) / (armLength * armLength)};
}

// A point `along` the arm (0 pivot, 1 tip), `out` units off it on the side it swings up towards.
inline Vector3 besideArm(const FlipperMesh& flipper, bool leftHanded, float along, float out) {
    const Vector3 arm = flipper.tip() - flipper.pivot();
    Vector3 up = normalized(Vector3{arm.z, 0.0f, -arm.x});
    if (!leftHanded) up = -up;
    return flipper.pivot() + along * arm + out * up;
}

// Did a ball go from the side the arm swings towards to the other, staying within the
// arm's length? (Round the tip or the pivot is not through.)
inline bool wentThroughArm(const ArmPlace& before, const ArmPlace& after) {
    const bool withinArm = before.along > 0 && before.along < 1 && after.along > 0 && after.along < 1;
    return withinArm && before.across > 0 && after.across < 0;
}
