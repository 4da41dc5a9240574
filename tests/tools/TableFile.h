#pragma once
// TableFile: a plain reader of the level file's text for the table checks. It needs
// no GL context and builds nothing of the game: just the meshes' kinds, names,
// corners and triangles, and the materials, as the file states them.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "math/Vector3.h"

struct TableFileMesh {
    std::string kind;  ///< the three-letter code
    std::string name;  ///< the name after the code and the underscore
    int material = -1;
    std::vector<Vector3> corners;
    std::vector<std::array<int, 3>> triangles;

    // Triangle i's corners V0, V1, V2.
    std::array<Vector3, 3> corner(std::size_t i) const;
    // Triangle i's normal as the game takes it: normalise((V2 - V0) x (V1 - V0)).
    Vector3 normal(std::size_t i) const;
    // A one-way gate (its name ends in "Gate"): it faces one way on purpose, and a ball
    // passes it from behind.
    bool isGate() const { return name.ends_with("Gate"); }
};

struct TableFileMaterial {
    std::string name;
    std::array<std::array<float, 4>, 4> colours{};  ///< ambient, diffuse, specular, glow
    std::string textureFile;
};

struct TableFile {
    std::vector<TableFileMesh> meshes;
    std::vector<TableFileMaterial> materials;

    // The meshes of a kind whose names begin with the prefix.
    std::vector<const TableFileMesh*> find(const std::string& kind, const std::string& namePrefix = {}) const;
};

// The level read from its text; none (with the reason in `error`) when the text does
// not follow the format.
std::optional<TableFile> readTableFile(const std::string& text, std::string& error);
