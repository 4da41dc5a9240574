#pragma once
// Level: the table read from the level file. The level owns its meshes (and their
// triangles) and its materials; it lives until the process ends, and the world and
// the game keep plain pointers into it.

#include <memory>
#include <vector>

#include "flippers/FlipperMesh.h"
#include "table/Material.h"
#include "table/Mesh.h"
#include "table/MeshKinds.h"

class Level {
public:
    // Reads and builds the table. Returns false on the failures start-up reports with
    // "Failed to load level."; ends the process (status 255) on the fatal ones. Needs
    // no GL context (textures are loaded at the first draw).
    bool load(const char* fileName);

    std::vector<std::unique_ptr<Mesh>> meshes;  // every mesh, in file order (index = position)
    FlipperMesh* leftFlipper = nullptr;
    FlipperMesh* rightFlipper = nullptr;
    OrientationMesh* orientation = nullptr;
    LauncherMesh* launcher = nullptr;           // the last lau mesh of the file
    std::vector<Material> materials;            // every material, in file order; never resized after load

    int meshCount() const { return static_cast<int>(meshes.size()); }
    int materialCount() const { return static_cast<int>(materials.size()); }
};
