// For programs that have no window (the table checker): the drawing members that the
// table's classes must still define, since their virtual tables name them, defined to
// draw nothing. Such a program links this file's library in place of the window's;
// it never makes a GL context, so no mesh ever compiles a display list to delete.
// The window's library holds the real ones (table/MeshDraw.cpp, table/MeshKindsDraw.cpp).

#include "table/Mesh.h"
#include "table/MeshKinds.h"

void Mesh::draw() {}

void Mesh::deleteGeometryList() {}

void BumperMesh::draw() {}
