/*
 * Sets the highlight of materials by exact name, then appends one rubber material and points the
 * listed meshes at it; a name that matches nothing is passed over silently, so a renamed material
 * or mesh just keeps what it had.
 */
#include "tools/tablebuilder/TableFinishes.h"

#include <string_view>

namespace {
struct Finish {
    Colour specular;
    float shininess;
};
constexpr Finish kMetal{{0.9f, 0.9f, 0.95f, 1.0f}, 90.0f};
constexpr Finish kPlastic{{0.6f, 0.6f, 0.6f, 1.0f}, 45.0f};
constexpr Finish kRubber{{0.06f, 0.06f, 0.06f, 1.0f}, 4.0f};
constexpr Colour kRubberAmbient{0.02f, 0.02f, 0.025f, 1.0f};
constexpr Colour kRubberDiffuse{0.07f, 0.07f, 0.08f, 1.0f};

constexpr std::string_view kMetalMaterials[] = {"Walls", "RampRails", "Plunger"};
constexpr std::string_view kPlasticMaterials[] = {"Flippers", "PopBumpers", "Slingshots", "Ramp", "Target",
                                                  "Marker", "Guides", "TargetBank", "OutlaneMarks", "InlaneMarks"};
// Mesh names, unlike the two lists above, which hold material names.
constexpr std::string_view kRubberMeshes[] = {"CentrePost", "SlingshotFrames"};

// Leaves ambient, diffuse and glow alone, so a material keeps its own colour.
void apply(MaterialEntry& material, const Finish& finish) {
    material.specular = finish.specular;
    material.shininess = finish.shininess;
}

// A template because the lists differ in length: 3, 10 and 2 names.
template <class Names>
bool named(const Names& names, std::string_view name) {
    for (std::string_view candidate : names) {
        if (candidate == name) return true;
    }
    return false;
}
}  // namespace

void giveFinishes(Table& table) {
    for (MaterialEntry& material : table.materials) {
        if (named(kMetalMaterials, material.name)) apply(material, kMetal);
        if (named(kPlasticMaterials, material.name)) apply(material, kPlastic);
    }
    MaterialEntry rubber;
    rubber.name = "Rubber";
    rubber.ambient = kRubberAmbient;
    rubber.diffuse = kRubberDiffuse;
    rubber.glow = {0.0f, 0.0f, 0.0f, 1.0f};
    apply(rubber, kRubber);
    // Taken before the push_back, so it is the new entry's index: with 12 materials present,
    // rubber becomes number 12.
    const int rubberNumber = static_cast<int>(table.materials.size());
    table.materials.push_back(rubber);
    for (BuiltMesh& mesh : table.meshes) {
        if (named(kRubberMeshes, mesh.name)) mesh.material = rubberNumber;
    }
}
