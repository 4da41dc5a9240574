// Mesh's drawing: the members that draw a mesh and own its display list, built into
// the window's library (see Mesh.h).

#include "table/Mesh.h"

#include <GL/gl.h>

void Mesh::deleteGeometryList() {
    // Without a current context (the window is gone at exit) GL ignores the call; the
    // list died with its context.
    if (geometryList != 0) glDeleteLists(geometryList, 1);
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
