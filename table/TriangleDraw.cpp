// Drawing a triangle (see Triangle.h), built into the window's library.

#include "table/Triangle.h"

#include <GL/gl.h>

void Triangle::draw() const {
    glBegin(GL_TRIANGLES);
    sendCorners();
    glEnd();
}

void Triangle::sendCorners() const {
    glNormal3f(normal.x, normal.y, normal.z);
    for (const Vector3& corner : corners) glVertex3f(corner.x, corner.y, corner.z);
}
