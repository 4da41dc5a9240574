#pragma once
// The path of one physics step, as the game reads it for layer boxes and targets.

#include <vector>

#include "math/Vector3.h"

struct Segment {
    Vector3 from;        ///< where the piece of path starts
    Vector3 to;          ///< where it ends
    int meshIndex = -1;  ///< the mesh whose contact ended the piece; -1 = no contact
};

struct StepResult {
    int points = 0;                 ///< extra points for the game; nothing in the step raises it
    std::vector<Segment> segments;  ///< the pieces in the order the ball travelled them
};
