#pragma once
// Could a flipper have touched the ball where it is, had its key been pressed (or let
// go) at the right moment? The ball is within a flipper's swept reach when, with the
// arm turned to one of the angles from rest to fully up in even steps, the ball's centre
// comes within its radius and a small allowance of the arm's outline in the table's
// plane. A ball that drains without ever being within reach was lost before any flipper
// could touch it, whatever the player did.

#include <cmath>

#include "flippers/FlipperMesh.h"
#include "physics/World.h"
#include "table/TableFrame.h"

class FlipperReach {
public:
    static constexpr float kFullyUp = table_frame::kFlipperSwingDegrees;  // degrees from rest of a raised flipper
    static constexpr int kAngleSteps = 12;           // 5 degrees apart: the tip moves less than a ball's radius
    static constexpr float kAllowance = 0.1f;        // units beyond the radius: the gaps between the angles

    // Turning the ball back by (angle - current) about the flipper's axis puts it where
    // it stands against the arm turned to that angle.
    static bool within(const FlipperMesh& flipper, float currentAngle, const Vector3& axis, const Vector3& p,
                       float radius) {
        if (!flipper.isNear(p, radius + kAllowance)) return false;
        const Vector3 flat{p.x, 0.0f, p.z};
        for (int k = 0; k <= kAngleSteps; ++k) {
            const float angle = kFullyUp * static_cast<float>(k) / kAngleSteps;
            const Vector3 turned = flipper.rotatePoint(currentAngle - angle, axis, flat);
            if (flipper.outlineDistance(turned) < radius + kAllowance) return true;
        }
        return false;
    }

    // Either flipper, as the world stands now (the right one turns about the opposite axis).
    static bool withinEither(const World& world, const FlipperMesh& left, const FlipperMesh& right, const Vector3& p,
                             float radius) {
        return within(left, world.leftAngle(), world.tableNormal(), p, radius) ||
               within(right, world.rightAngle(), -world.tableNormal(), p, radius);
    }
};
