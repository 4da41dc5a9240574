#pragma once
// LevelReader: the reading and checking stage of the level loader. It turns the
// level file's text into a plain description (no GL, no process exit), so the same
// code runs in the game, in the tests and under the fuzzer. Building the meshes from
// the description is Level::load's work.
//
// The progress lines ("Loading mesh ...", "Texture for material ...") go to the
// debug channel as they are read; the closing verdict carries its own message, which
// the caller writes (and then ends the process on a fatal one).

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "math/Vector3.h"
#include "table/Material.h"

// What a mesh header's kind code (and, for flp, its name) makes of the mesh.
enum class MeshKind { Plain, RightFlipper, LeftFlipper, Bumper, Ramp, Launcher, Hole, Orientation };

struct MeshDescription {
    MeshKind kind = MeshKind::Plain;
    std::string name;                        // the header's name after the code and underscore
    int materialNumber = -1;                 // negative = no material; checked to be below the material count
    std::vector<Vector3> vertices;           // in file order
    std::vector<std::array<int, 3>> triangles;  // V0, V1, V2 as positions in vertices (checked)
};

struct LevelDescription {
    std::vector<MeshDescription> meshes;     // in file order (index = mesh number)
    std::vector<Material> materials;         // in file order, textures not loaded
    int rightFlipper = -1;                   // mesh numbers of the special meshes; -1 = none
    int leftFlipper = -1;
    int orientation = -1;
    int launcher = -1;                       // the last lau mesh
    int hole = -1;                           // the last hol mesh
};

enum class LevelVerdict {
    Ok,           // the description is complete and consistent
    LoadFailure,  // Level::load returns false
    Fatal,        // the process ends with status 255
};

struct LevelReadResult {
    LevelVerdict verdict = LevelVerdict::Ok;
    std::string message;                     // the line to write for a failure or fatal end ("" when Ok)
    LevelDescription level;                  // complete only when Ok
};

// Reads a level from an open file, from its current position. Stops right after the
// last material, so the rest of the file is never read.
LevelReadResult readLevel(std::FILE* file);

// The same for a level held in memory.
LevelReadResult readLevelText(std::string_view text);
