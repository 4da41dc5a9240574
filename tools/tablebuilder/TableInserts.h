#pragma once
// The playfield's inserts: the lamps of table/LampMeshes.h, flat meshes of coloured
// glass just above the floor, each where the table's own meshes and fixed points put
// its target or feature, so that they move with the table.

#include "tools/tablebuilder/Table.h"

// Appends the inserts' materials and meshes to the table, after everything else in it
// (the other meshes keep their numbers). The lamps' lit colours are their materials'
// glow colours.
void addInserts(Table& table);

// Does the mesh lie flat on the floor (a lamp, an arrow, the orientation mark)? Such
// meshes are painted round, never outlined as walls.
bool liesOnTheFloor(const BuiltMesh& mesh);
// The middle of the mesh's box seen from above.
PlanePoint boxMiddle(const BuiltMesh& mesh);
// The table's kinds of bumper, by their kind and name.
bool isPopBumper(const BuiltMesh& mesh);
bool isSlingshot(const BuiltMesh& mesh);
