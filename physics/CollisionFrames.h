#pragma once
// Builders of a triangle's collision frames. Each composes its matrices on the GL
// model-view stack (GL is the game's matrix calculator), so it needs a current context
// with the model-view matrix selected; it leaves the matrix and the stack as it found them.

#include "physics/CollisionRecords.h"

class Triangle;

// The face frame: V0 at the origin, V2 on +x, V1 in the half-plane y = 0, z >= 0.
FaceRecord buildFaceRecord(const Triangle& triangle);

// The frame of edge `which` (0: V0->V1, 1: V2->V1, 2: V2->V0): its start at the
// origin, its direction along +x.
EdgeRecord buildEdgeRecord(const Triangle& triangle, int which);
