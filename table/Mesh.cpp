#include "table/Mesh.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "math/BoundingBox.h"

Mesh::Mesh(TriangleList meshTriangles, Material* material, std::string name, int index)
    : triangles(std::move(meshTriangles)), meshMaterial(material), meshIndex(index), meshName(std::move(name)) {
    rebuildCollisionArrays();
    computeBox();
}

Mesh::~Mesh() {
    // Without a current context (the window is gone at exit) GL ignores the call; the
    // list died with its context.
    if (geometryList != 0) glDeleteLists(geometryList, 1);
}

void Mesh::rebuildCollisionArrays() {
    geometryChanged = true;
    // clear() keeps the capacity: a turning flipper rebuilds without allocating.
    faceRecords.clear();
    edgeRecords.clear();
    vertexRecords.clear();
    bounds.clear();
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
        std::copy(corners.begin(), corners.end(), vertexRecords.begin() + static_cast<std::ptrdiff_t>(3 * i));
        bounds[i] = boundsOf(moved.corners, moved.normal, moved.hasZeroArea());
        staleFrames[i] = 1;
    }
    triangleTree.refit(bounds);
    noteUnswept();
}

void Mesh::refreshFrames(int i) const {
    const size_t at = static_cast<size_t>(i);
    if (staleFrames[at] == 0) return;
    Triangle& triangle = *triangles[at];
    triangle.rebuildFrames();
    faceRecords[at] = triangle.faceRecord;
    std::copy(std::begin(triangle.edgeRecords), std::end(triangle.edgeRecords),
              edgeRecords.begin() + static_cast<std::ptrdiff_t>(3 * at));
    bounds[at].degenerate = triangle.isDegenerate();
    staleFrames[at] = 0;
}

void Mesh::refreshAllFrames() const {
    for (int i = 0; i < triangleCount(); ++i) refreshFrames(i);
}

bool Mesh::readyToSweep(int i) const {
    refreshFrames(i);
    return !bounds[static_cast<size_t>(i)].degenerate;
}

const Triangle& Mesh::triangle(int i) const {
    refreshFrames(i);
    return *triangles[static_cast<size_t>(i)];
}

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

void Mesh::draw() {
    if (meshMaterial == nullptr) {
        glColor3f(1.0f, 1.0f, 1.0f);
        drawTriangles();
        return;
    }
    const int texture = meshMaterial->texture();
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, meshMaterial->ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, meshMaterial->diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, meshMaterial->specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, meshMaterial->shininess());
    if (texture < 0) {
        drawTriangles();
        return;
    }
    showTextureOnBox(texture);
    drawTriangles();
    endTexture();
}

void Mesh::endTexture() {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
}

void Mesh::showTextureOnBox(int texture) const {
    // s runs from the box's left (0) to its right (1), t from its player's end (0) up
    // the table (1): the image lies on the table as it is seen from above, its first
    // row (the last in the file) at the player's end. A box with no width or depth
    // shows the texture's first texel across it.
    const float width = highCorner.x - lowCorner.x;
    const float depth = highCorner.z - lowCorner.z;
    const float across = width > 0.0f ? 1.0f / width : 0.0f;
    const float upTable = depth > 0.0f ? 1.0f / depth : 0.0f;
    const GLfloat sPlane[4] = {across, 0.0f, 0.0f, -lowCorner.x * across};
    const GLfloat tPlane[4] = {0.0f, 0.0f, -upTable, highCorner.z * upTable};
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    // The texture covers much of the view, and the software renderer spends a third of
    // a frame blending texels from mipmap levels: the nearest texel costs a fifth of
    // that. Seen from the table's views a texel spans up to two pixels either way, and
    // the art is painted with no line thinner than three texels, so it holds up.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, sPlane);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, tPlane);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
}

void Mesh::drawTriangles() {
    if (geometryList == 0) geometryList = glGenLists(1);
    if (geometryList == 0) {
        // No list to be had: draw them one by one, as they are.
        for (const std::unique_ptr<Triangle>& triangle : triangles) triangle->draw();
        return;
    }
    if (geometryChanged) {
        // The same triangles in the same order, each corner with its triangle's normal,
        // as drawing them one by one gives; the list also leaves the last normal current.
        // They go into one GL_TRIANGLES block: a normal set between blocks would cut
        // the compiled list into one draw per triangle.
        glNewList(geometryList, GL_COMPILE);
        glBegin(GL_TRIANGLES);
        for (const std::unique_ptr<Triangle>& triangle : triangles) triangle->sendCorners();
        glEnd();
        glEndList();
        geometryChanged = false;
    }
    glCallList(geometryList);
}

Vector3 dampedReflection(const Vector3& velocity, const Vector3& normal) {
    // Share of the speed a bounce loses at most (head-on); a grazing bounce loses ~none.
    constexpr float kHeadOnLoss = 0.4f;
    const Vector3 reflected = velocity - 2.0f * dot(velocity, normal) * normal;
    // A zero velocity (or normal) has no direction: the cosine is 0 and the result zero.
    const float cosine = dot(normalized(reflected), normalized(normal));
    return (1.0f - kHeadOnLoss * cosine) * reflected;
}
