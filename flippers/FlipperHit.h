#pragma once

#include "math/Vector3.h"

// The answer of a flipper's sweep test: does the arm cross the ball during this turn?
struct FlipperHit {
    bool hit = false;   ///< the arm crosses the ball
    float angle = 0.0f; ///< turn left before the arm meets the ball (signed by the turn's direction)
    Vector3 offset;     ///< towards the ball, shortened by the ball's radius plus 0.01
};
