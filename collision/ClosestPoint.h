#pragma once
// The point of a triangle nearest to a point in space: how far a ball's centre is from
// a surface, measured without the sweeps.

#include "math/Vector3.h"

// The point of triangle abc nearest to p: the corner regions first, then the edge
// regions, and otherwise p projected onto the face (Ericson, Real-Time Collision
// Detection, 5.1.5). Worked in double: the table's long walls make the float products
// cancel badly. A triangle with no area answers its corner a.
Vector3 closestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);
