#pragma once
// Pieces of the ball's path for the rules' tests, as a physics step would report them.

#include <initializer_list>

#include "table/StepResult.h"

// A piece of path on the floor, at x 5, between two z values, ending on a mesh or not.
inline Segment floorPiece(float zFrom, float zTo, int meshIndex = -1) {
    return {{5, 0.261f, zFrom}, {5, 0.261f, zTo}, meshIndex};
}

inline StepResult pathOf(std::initializer_list<Segment> segments) {
    StepResult result;
    result.segments = segments;
    return result;
}
