#pragma once
// The feature sweeps behind Mesh::collide: a sphere of `radius` moving from S to E
// against one face, edge or corner. Each returns the fraction of the motion at which
// the centre first comes within radius - kContactMargin of the feature, or 1.0 for
// no contact. They only read their records.

#include "physics/CollisionRecords.h"

// A sphere touches a feature when its centre comes within (radius - this) of it, in
// world units: the ball is allowed to sink a millimetre-sized hair into the table.
inline constexpr float kContactMargin = 0.001f;

// S and E in the face frame (copies: the sweep works on them).
float faceSweep(Vector3 s, Vector3 e, const FaceRecord& face, float radius);

// S and E in the edge frame. approach = owner normal . (end - start) in world
// coordinates: an edge only stops a sphere moving against its triangle's normal.
// Ends the process on a record that is not a standard edge.
float edgeSweep(const Vector3& s, const Vector3& e, const EdgeRecord& edge, float radius, float approach);

// In world coordinates; approach as for edgeSweep (a corner also takes a motion along
// its triangle's plane).
float vertexSweep(const Vector3& start, const Vector3& end, const VertexRecord& vertex, float radius,
                  float approach);
