#pragma once
// Table: everything the level file holds, built in code by buildTable() and written
// by writeLevelFile(). The table owns its meshes and materials by value.

#include <array>
#include <string>
#include <vector>

#include "tools/tablebuilder/MeshBuilder.h"

using Colour = std::array<float, 4>;  ///< red, green, blue, alpha

struct MaterialEntry {
    std::string name;
    Colour ambient{};
    Colour diffuse{};
    Colour specular{};
    Colour glow{};            ///< what a lit bumper shows
    float shininess = 0.0f;   ///< first of the two numbers; the game stores it only
    float opacity = 1.0f;     ///< second of the two numbers; the game stores it only
    std::string textureFile;  ///< empty for none
};

struct Table {
    std::vector<BuiltMesh> meshes;  ///< in file order: a mesh's position is its number
    std::vector<MaterialEntry> materials;
};

// The table the game ships with.
Table buildTable();

// The file the one textured material names, and its pixels.
inline constexpr const char* kPlayfieldTextureFile = "playfield.bmp";
