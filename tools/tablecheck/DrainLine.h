#pragma once
// DrainLine: where a ball leaves play. The line through the two flipper pivots parts
// the playfield from what lies behind the flippers; a ball that crosses it on its way
// down is out of play unless something sends it back up. The last such crossing before
// the ball meets the hole is where it was lost: outside a pivot it went down an outlane,
// between the pivots it went past the flippers. Where it then meets the hole says little,
// since the hole lies behind the flippers for every drain.

#include "math/Vector3.h"
#include "table/Level.h"
#include "tools/tablecheck/BallRecord.h"

class DrainLine {
public:
    explicit DrainLine(const Level& level)
        : left(level.leftFlipper->pivot()), right(level.rightFlipper->pivot()) {}

    // The ball moved from `from` to `to` in one step.
    void follow(const Vector3& from, const Vector3& to) {
        const float before = behind(from);
        const float after = behind(to);
        if (before < 0.0f && after >= 0.0f) {
            crossing = from + (before / (before - after)) * (to - from);
            crossed = true;
        }
    }

    // Where it last went down across the line; `fallback` if it never did.
    Vector3 lastCrossing(const Vector3& fallback) const { return crossed ? crossing : fallback; }

    // Which way out a ball went that crossed the line at `p`.
    DrainRegion regionOf(const Vector3& p) const {
        const Vector3 across = right - left;
        const float along = ((p.x - left.x) * across.x + (p.z - left.z) * across.z) /
                            (across.x * across.x + across.z * across.z);
        if (along < 0.0f) return DrainRegion::leftOutlane;
        if (along > 1.0f) return DrainRegion::rightOutlane;
        return DrainRegion::centre;
    }

private:
    // How far p lies behind the line, towards the player (negative: in play). The pivots
    // run from left to right, so the player's side is to the right of that direction.
    float behind(const Vector3& p) const {
        const Vector3 across = right - left;
        return (p.x - left.x) * (-across.z) + (p.z - left.z) * across.x;
    }

    Vector3 left;
    Vector3 right;
    Vector3 crossing;
    bool crossed = false;
};
