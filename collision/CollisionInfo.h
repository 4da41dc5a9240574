#pragma once

#include "math/Vector3.h"

// The answer of one swept-sphere query against one mesh.
struct CollisionInfo {
    Vector3 normal;      ///< unit contact normal; (0,0,0) when there is no contact
    float t = 1.0f;      ///< fraction of the segment at first touch; 1.0 = no contact
    int meshIndex = -1;  ///< the queried mesh's place in the caller's table; set by the caller
};
