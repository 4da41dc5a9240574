/*
 * Keeps a mesh's triangles and the flat copies of their collision records in step. Construction
 * fills the record arrays, fits the triangle tree and then computes the box. When triangles move,
 * cornersMoved() updates corners, bounds and tree at once but only marks the face and edge frames
 * stale. Readers go through refreshFrames(), which rebuilds a stale triangle on first use, so
 * faceRecords and edgeRecords must not be read directly while a flag is set.
 */
#include "table/Mesh.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "math/BoundingBox.h"

Mesh::Mesh(TriangleList meshTriangles, Material* material, std::string name, int index)
    : triangles(std::move(meshTriangles)), meshMaterial(material), meshIndex(index), meshName(std::move(name)) {
    rebuildCollisionArrays();
    computeBox();
}

Mesh::~Mesh() { deleteGeometryList(); }

void Mesh::rebuildCollisionArrays() {
    geometryChanged = true;
    // clear() keeps the capacity: a turning flipper rebuilds without allocating.
    faceRecords.clear();
    edgeRecords.clear();
    vertexRecords.clear();
    bounds.clear();
    // The records copied below come straight from the triangles, so no frame is left waiting.
    staleFrames.assign(triangles.size(), 0);
    faceRecords.reserve(triangles.size());
    edgeRecords.reserve(3 * triangles.size());
    vertexRecords.reserve(3 * triangles.size());
    bounds.reserve(triangles.size());
    for (const std::unique_ptr<Triangle>& triangle : triangles) {
        faceRecords.push_back(triangle->faceRecord);
        for (const EdgeRecord& edge : triangle->edgeRecords) edgeRecords.push_back(edge);
        for (const VertexRecord& vertex : triangle->vertexRecords()) vertexRecords.push_back(vertex);
        bounds.push_back(boundsOf(triangle->corners, triangle->normal, triangle->isDegenerate()));
    }
    // The triangles only ever move (a turning flipper): the tree's shape still fits.
    if (triangleTree.triangleCount() == triangleCount()) {
        triangleTree.refit(bounds);
    } else {
        // A changed triangle count needs a new tree, and larger scratch lists so that later
        // queries need not allocate.
        triangleTree.build(bounds);
        candidates.reserve(triangles.size());
        unswept.reserve(triangles.size());
    }
    noteUnswept();
}

void Mesh::noteUnswept() {
    unswept.clear();
    for (int i = 0; i < triangleCount(); ++i) {
        if (bounds[static_cast<size_t>(i)].degenerate) unswept.push_back(i);
    }
}

void Mesh::cornersMoved() {
    geometryChanged = true;
    for (size_t i = 0; i < triangles.size(); ++i) {
        const Triangle& moved = *triangles[i];
        const std::array<VertexRecord, 3> corners = moved.vertexRecords();
        // Three records per triangle: triangle 2 owns entries 6 to 8.
        std::copy(corners.begin(), corners.end(), vertexRecords.begin() + static_cast<std::ptrdiff_t>(3 * i));
        // The frames are still the old ones here, so only the area can be judged; refreshFrames()
        // settles the flag later.
        bounds[i] = boundsOf(moved.corners, moved.normal, moved.hasZeroArea());
        staleFrames[i] = 1;
    }
    triangleTree.refit(bounds);
    noteUnswept();
}

// Const because queries call it; it writes only mutable arrays and the triangle behind its
// pointer. Once the flag is cleared, further calls return at once until the next move.
void Mesh::refreshFrames(int i) const {
    const size_t at = static_cast<size_t>(i);
    if (staleFrames[at] == 0) return;
    Triangle& triangle = *triangles[at];
    triangle.rebuildFrames();
    faceRecords[at] = triangle.faceRecord;
    std::copy(std::begin(triangle.edgeRecords), std::end(triangle.edgeRecords),
              edgeRecords.begin() + static_cast<std::ptrdiff_t>(3 * at));
    // Rebuilt frames may turn out unusable even though the area is not zero. The tree and the
    // unswept list stay as fitted.
    bounds[at].degenerate = triangle.isDegenerate();
    staleFrames[at] = 0;
}

void Mesh::refreshAllFrames() const {
    for (int i = 0; i < triangleCount(); ++i) refreshFrames(i);
}

bool Mesh::readyToSweep(int i) const {
    refreshFrames(i);
    // Read only after the refresh, which may have just set the flag.
    return !bounds[static_cast<size_t>(i)].degenerate;
}

const Triangle& Mesh::triangle(int i) const {
    refreshFrames(i);
    return *triangles[static_cast<size_t>(i)];
}

// A reference held across a later cornersMoved() shows old frames until they are refreshed again.
const std::vector<FaceRecord>& Mesh::faces() const {
    refreshAllFrames();
    return faceRecords;
}

const std::vector<EdgeRecord>& Mesh::edges() const {
    refreshAllFrames();
    return edgeRecords;
}

void Mesh::computeBox() {
    if (triangles.empty()) return;
    // Starting from a real corner rather than zero keeps the origin out of the box of a mesh that
    // lies away from it.
    lowCorner = triangles[0]->corners[0];
    highCorner = lowCorner;
    for (const std::unique_ptr<Triangle>& triangle : triangles) {
        for (const Vector3& corner : triangle->corners) {
            for (int axis = 0; axis < 3; ++axis) {
                if (corner[axis] < lowCorner[axis]) lowCorner[axis] = corner[axis];
                if (corner[axis] > highCorner[axis]) highCorner[axis] = corner[axis];
            }
        }
    }
}

Vector3 Mesh::firstTriangleNormal() const {
    // A mesh without triangles has no normal to give.
    return triangles.empty() ? Vector3{} : triangles[0]->normal;
}

bool Mesh::mayHit(const Vector3& start, const Vector3& end) const {
    return BoundingBox(lowCorner, highCorner).overlapsSegment(start, end);
}

Vector3 Mesh::respond(const Vector3& /*position*/, const Vector3& /*target*/, const Vector3& velocity,
                      const Vector3& normal, float /*remaining*/, float /*fraction*/, StepResult& /*result*/) {
    return dampedReflection(velocity, normal);
}

Vector3 dampedReflection(const Vector3& velocity, const Vector3& normal) {
    // Share of the speed a bounce loses at most (head-on); a grazing bounce loses ~none.
    constexpr float kHeadOnLoss = 0.4f;
    // Mirrors the velocity only if the normal has unit length, since the normal enters the product
    // twice.
    const Vector3 reflected = velocity - 2.0f * dot(velocity, normal) * normal;
    // A zero velocity (or normal) has no direction: the cosine is 0 and the result zero.
    const float cosine = dot(normalized(reflected), normalized(normal));
    // Velocity (0, -2, 0) on normal (0, 1, 0) reflects to (0, 2, 0) with cosine 1, so the result
    // is (0, 1.2, 0).
    return (1.0f - kHeadOnLoss * cosine) * reflected;
}
