#pragma once
// Triangle: three corners in world coordinates, in level-file order, with their
// collision frames and unit normal. Drawing one needs a current GL context; building
// or moving one does not (the frames are composed as GL would, in software). Its
// members live in Triangle.cpp, and the drawing ones in TriangleDraw.cpp.

#include <array>

#include "collision/CollisionRecords.h"
#include "math/Vector3.h"

class Triangle {
public:
    // Stores the corners, then rebuilds the frames and the normal.
    Triangle(const Vector3& v0, const Vector3& v1, const Vector3& v2);

    // Triangles are referred to by their records: they stay where they were made.
    Triangle(const Triangle&) = delete;
    Triangle& operator=(const Triangle&) = delete;

    // Recomputes the face record and the three edge records from the corners.
    void rebuildFrames();
    // normal = normalise((V2 - V0) x (V1 - V0)); seen from its side, V0, V1, V2 run clockwise.
    void computeNormal();
    // (V0, this), (V1, this), (V2, this).
    std::array<VertexRecord, 3> vertexRecords() const;

    // glNormal, then one GL_TRIANGLES block with V0, V1, V2.
    void draw() const;
    // The normal and the three corners, inside a GL_TRIANGLES block the caller opened.
    void sendCorners() const;

    // A triangle with zero area (coincident or collinear corners, up to float
    // rounding) has no frames or normal: its records keep their neutral values (zero
    // corners, identity matrices), its normal is (0,0,0) and it never reports a contact.
    // So does one whose frames came out not finite; rebuildFrames() decides both.
    bool isDegenerate() const { return degenerate; }
    // The first half of that: do the corners, as they are now, span no area?
    bool hasZeroArea() const;

    Vector3 corners[3];
    EdgeRecord edgeRecords[3];  // 0: V0->V1, 1: V2->V1, 2: V2->V0
    FaceRecord faceRecord;
    Vector3 normal;

private:
    bool degenerate = false;  // decided by rebuildFrames()
};
