#pragma once
// Writes a table as the game's level file: the mesh section ("Meshes: ", per mesh a
// quoted header with kind code and name, its corners and triangles) and the material
// section ("Materials: ", per material four colours, two numbers and two names).

#include <string>

#include "tools/tablebuilder/Table.h"

// The level file's text. Numbers are written with six significant digits, so the
// same table always gives the same bytes.
std::string levelFileText(const Table& table);
