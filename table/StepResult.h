#pragma once
// StepResult: what one physics step did. The path the ball travelled, as the game reads
// it for layer boxes and targets, and records of what happened on the way, each filled
// where it happens. It lives beside the meshes because a mesh's response writes into it
// (the hole); the physics step (physics/) fills the path. Owned by the world, which
// reuses its room from step to step; a reader keeps nothing of it past the next step.

#include <vector>

#include "math/Vector3.h"

struct Segment {
    Vector3 from;        ///< where the piece of path starts
    Vector3 to;          ///< where it ends
    int meshIndex = -1;  ///< the mesh whose contact ended the piece; -1 = no contact
};

// The hole took the ball: its response ran (the world then tells its hole listener).
struct HoleTaken {
    int meshIndex = -1;  ///< the hole mesh
    Vector3 ball;        ///< the ball's centre at the contact
};

struct StepResult {
    int points = 0;                 ///< extra points for the game; nothing in the step raises it
    std::vector<Segment> segments;  ///< the pieces in the order the ball travelled them
    std::vector<HoleTaken> holes;   ///< in the order they happened (a ball lying in the hole meets it on every step)

    // Empties every list, keeping its room.
    void clear() {
        points = 0;
        segments.clear();
        holes.clear();
    }
};
