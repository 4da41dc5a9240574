#pragma once
// Builders of a triangle's collision frames. Their matrices are composed as the GL
// model-view stack composes them (math/Matrix4.h), bit for bit, without GL: a build
// needs no context and leaves GL's state alone.

#include "collision/CollisionRecords.h"

class Triangle;

// The face frame of the triangle with corners V0, V1, V2 (world coordinates): V0 at
// the origin, V2 on +x, V1 in the half-plane y = 0, z >= 0. `owner` goes into the record.
FaceRecord buildFaceRecord(const Vector3 (&corners)[3], const Triangle* owner);

// The frame of edge `which` (0: V0->V1, 1: V2->V1, 2: V2->V0): its start at the
// origin, its direction along +x.
EdgeRecord buildEdgeRecord(const Vector3 (&corners)[3], const Triangle* owner, int which);
