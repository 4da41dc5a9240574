#include "tools/tablebuilder/LevelFileWriter.h"

#include <cmath>
#include <cstdio>

namespace {
// Coordinates closer to zero than this are written as 0: they are rounding left-overs
// of sines and cosines, and "-0" or "1e-08" would only make the file harder to read.
constexpr double kZeroSnap = 1e-6;

std::string number(double value) {
    if (std::fabs(value) < kZeroSnap) value = 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void appendColour(std::string& out, const Colour& colour) {
    out += number(colour[0]) + " " + number(colour[1]) + " " + number(colour[2]) + " " + number(colour[3]) + "\n";
}

void appendMesh(std::string& out, const BuiltMesh& mesh, int index) {
    out += "# mesh " + std::to_string(index) + "\n";
    // The first number after the name is not read by the game; the second is the material.
    out += "\"" + mesh.kind + "_" + mesh.name + "\" 0 " + std::to_string(mesh.material) + "\n";
    out += std::to_string(mesh.corners.size()) + "\n";
    for (const Vector3& corner : mesh.corners) {
        out += number(corner.x) + " " + number(corner.y) + " " + number(corner.z) + "\n";
    }
    out += std::to_string(mesh.triangles.size()) + "\n";
    for (const auto& triangle : mesh.triangles) {
        out += std::to_string(triangle[0]) + " " + std::to_string(triangle[1]) + " " + std::to_string(triangle[2]) + "\n";
    }
}

void appendMaterial(std::string& out, const MaterialEntry& material) {
    out += "\"" + material.name + "\"\n";
    appendColour(out, material.ambient);
    appendColour(out, material.diffuse);
    appendColour(out, material.specular);
    appendColour(out, material.glow);
    out += number(material.shininess) + "\n";
    out += number(material.opacity) + "\n";
    out += "\"" + material.textureFile + "\"\n";
    out += "\"\"\n";
}
}  // namespace

std::string levelFileText(const Table& table) {
    std::string out = "# The pinball table. Written by tools/tablebuilder: change the builder, not this file.\n";
    out += "Meshes: " + std::to_string(table.meshes.size()) + "\n";
    for (std::size_t i = 0; i < table.meshes.size(); ++i) appendMesh(out, table.meshes[i], static_cast<int>(i));
    out += "Materials: " + std::to_string(table.materials.size()) + "\n";
    for (const MaterialEntry& material : table.materials) appendMaterial(out, material);
    return out;
}
