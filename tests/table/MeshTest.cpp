/*
 * Builds small meshes from hand-placed triangles and checks the records copied from them, the
 * bounding box, the answers of an empty mesh and the GL state a draw leaves behind. Each mesh
 * takes its triangle list by move, so the tests reach the triangles afterwards through the mesh.
 * The fixture ensures a GL context before each test. The draw test sets known GL values first,
 * because that state outlasts both the call and the mesh.
 */
#include "table/Mesh.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/DebugChannel.h"
#include "support/GlContext.h"

namespace {

class MeshTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGlContext(); }
};

TEST_F(MeshTest, CornerOrderDecidesTheNormal) {
    // The normal follows (c - a) x (b - a): here (0, 0, -1) x (1, 0, 0) = (0, -1, 0). A triangle
    // therefore faces the side from which its corners run clockwise.
    EXPECT_EQ(Vector3(0, -1, 0), Triangle(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)).normal);
    EXPECT_EQ(Vector3(0, 1, 0), Triangle(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(1, 0, 0)).normal);
}

TEST_F(MeshTest, RecordsAreCopiedPerTriangleInOrder) {
    TriangleList triangles;
    triangles.push_back(std::make_unique<Triangle>(Vector3(0, 0, 0), Vector3(0, 0, -2), Vector3(2, 0, 0)));
    triangles.push_back(std::make_unique<Triangle>(Vector3(2, 0, 0), Vector3(0, 0, -2), Vector3(2, 0, -2)));
    const Mesh mesh(std::move(triangles), nullptr, "floor", 4);
    EXPECT_EQ("floor", mesh.name());
    EXPECT_EQ(4, mesh.index());
    ASSERT_EQ(2u, mesh.faces().size());
    ASSERT_EQ(6u, mesh.edges().size());
    ASSERT_EQ(6u, mesh.vertices().size());
    for (int i = 0; i < 2; ++i) {
        const Triangle& triangle = mesh.triangle(i);
        EXPECT_EQ(&triangle, mesh.faces()[i].owner);
        for (int k = 0; k < 3; ++k) {
            // Records lie in threes per triangle, so corner 2 of triangle 1 is at 3 * 1 + 2 = 5.
            EXPECT_EQ(&triangle, mesh.edges()[3 * i + k].owner);
            EXPECT_EQ(triangle.edgeRecords[k].ends[1], mesh.edges()[3 * i + k].ends[1]);
            EXPECT_EQ(&triangle, mesh.vertices()[3 * i + k].owner);
            EXPECT_EQ(triangle.corners[k], mesh.vertices()[3 * i + k].position);
        }
    }
    // The shared corner (0, 0, -2) appears once per triangle.
    EXPECT_EQ(mesh.vertices()[1].position, mesh.vertices()[4].position);
    // The raw cross product is (0, 4, 0), so this also needs the normal scaled to length 1.
    EXPECT_EQ(Vector3(0, 1, 0), mesh.firstTriangleNormal());
    EXPECT_EQ(Vector3(0, 0, -2), mesh.boxMin());
    EXPECT_EQ(Vector3(2, 0, 0), mesh.boxMax());
}

TEST_F(MeshTest, BoxSpansEveryCornerAndAnEmptyMeshHasAZeroBox) {
    TriangleList triangles;
    triangles.push_back(std::make_unique<Triangle>(Vector3(1, 2, 3), Vector3(-1, 5, 0), Vector3(4, -2, 1)));
    triangles.push_back(std::make_unique<Triangle>(Vector3(0, 0, 9), Vector3(1, 1, 1), Vector3(2, 0, 0)));
    const Mesh mesh(std::move(triangles), nullptr, "box", 0);
    EXPECT_EQ(Vector3(-1, -2, 0), mesh.boxMin());
    // x and y peak in the first triangle, z = 9 only in the second, so both must be counted.
    EXPECT_EQ(Vector3(4, 5, 9), mesh.boxMax());

    const Mesh empty(TriangleList{}, nullptr, "empty", 1);
    EXPECT_EQ(Vector3(), empty.boxMin());
    EXPECT_EQ(Vector3(), empty.boxMax());
    EXPECT_EQ(Vector3(), empty.firstTriangleNormal());
    EXPECT_EQ(1.0f, empty.collide({-1, 0, 0}, {1, 0, 0}, 0.21f).t);
}

TEST_F(MeshTest, DrawSetsTheMaterialOrWhite) {
    const float sentinel[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, sentinel);
    // Neither white nor the sentinel, so white read back can only come from the draw.
    glColor3f(0.1f, 0.2f, 0.3f);
    TriangleList bare;
    bare.push_back(std::make_unique<Triangle>(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(1, 0, 0)));
    Mesh(std::move(bare), nullptr, "bare", 0).draw();
    float color[4];
    float ambient[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    EXPECT_EQ(1.0f, color[0]);
    EXPECT_EQ(1.0f, color[1]);
    EXPECT_EQ(1.0f, color[2]);
    EXPECT_EQ(sentinel[1], ambient[1]);

    Material material;
    // A different channel and value for each property, so that swapped properties would show.
    material.ambient[0] = 0.125f;
    material.diffuse[1] = 0.375f;
    material.specular[2] = 0.625f;
    material.extraValue1 = 200.0f;  // the shininess, beyond GL's sharpest
    TriangleList coloured;
    coloured.push_back(std::make_unique<Triangle>(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(1, 0, 0)));
    DebugCapture capture;
    Mesh(std::move(coloured), &material, "coloured", 0).draw();
    float value[4];
    glGetMaterialfv(GL_BACK, GL_AMBIENT, value);
    EXPECT_EQ(0.125f, value[0]);
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, value);
    EXPECT_EQ(0.375f, value[1]);
    glGetMaterialfv(GL_BACK, GL_SPECULAR, value);
    EXPECT_EQ(0.625f, value[2]);
    glGetMaterialfv(GL_BACK, GL_SHININESS, value);
    // GL rejects a shininess above 128 and keeps the old one, so 200 must be clamped before it is
    // passed on.
    EXPECT_EQ(128.0f, value[0]);
    // The mesh works on the caller's material through the pointer, so the flag shows up here.
    EXPECT_TRUE(material.textureTried);
    EXPECT_EQ("", capture.text());  // no texture named: nothing loaded, nothing said
    glGetFloatv(GL_CURRENT_NORMAL, value);
    EXPECT_EQ(1.0f, value[1]);  // the triangle's normal went with it
}

}  // namespace
