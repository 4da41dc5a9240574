#pragma once
// Per-triangle collision records: the triangle's face and its three edges moved into
// local frames (composed as on the GL model-view stack, see CollisionFrames.h), and its
// corners in world coordinates. Records are plain values; `owner` never owns.

#include "math/Vector3.h"

class Triangle;

struct FaceRecord {
    // Corners in the face frame: corner 0 = (0,0,0), corner 1 = (a, 0, b) with b >= 0,
    // corner 2 = (L, 0, 0). The triangle's normal points along local -y.
    Vector3 corners[3];
    const Triangle* owner = nullptr;
    float toLocal[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // world -> face frame, column-major
};

struct EdgeRecord {
    // Ends in the edge frame: end 0 = (0,0,0), end 1 = (L, 0, 0) (a standard edge).
    Vector3 ends[2];
    const Triangle* owner = nullptr;
    float toLocal[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // world -> edge frame, column-major
};

struct VertexRecord {
    Vector3 position;                // the corner in world coordinates
    const Triangle* owner = nullptr;
};
