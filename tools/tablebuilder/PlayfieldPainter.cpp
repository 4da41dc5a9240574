#include "tools/tablebuilder/PlayfieldPainter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/Mission.h"
#include "table/LampMeshes.h"
#include "tools/tablebuilder/Canvas.h"
#include "table/TableFrame.h"
#include "tools/tablebuilder/TableInserts.h"

namespace {
namespace frame = table_frame;

constexpr float kPi = 3.14159265f;

// The field: a deep blue at the player's end turning violet towards the top, with a
// faint lattice of diamonds (kDiamond units across) and a darker rim.
constexpr Rgb kFieldNear{0.03f, 0.09f, 0.30f};
constexpr Rgb kFieldFar{0.16f, 0.05f, 0.30f};
constexpr Rgb kLattice{0.20f, 0.32f, 0.62f};
constexpr float kLatticeOpacity = 0.22f;
constexpr float kDiamond = 1.1f;
constexpr float kLatticeLine = 0.065f;  // units across a lattice line: three texels
constexpr float kRimShade = 0.55f;     // how dark the field gets at its sides
constexpr float kRimWidth = 1.2f;      // units over which it darkens

// Walls, guides and posts: a soft glow and a bright line where they meet the floor.
constexpr Rgb kOutline{0.65f, 0.92f, 1.0f};
constexpr float kOutlineGlowWidth = 0.22f;
constexpr float kOutlineGlowOpacity = 0.25f;
constexpr float kOutlineWidth = 0.065f;
// Inserts and marks: a silver ring round the glass (seen past its edge) on a dark rim.
constexpr Rgb kBezel{0.92f, 0.92f, 0.96f};
constexpr Rgb kBezelShadow{0.0f, 0.0f, 0.05f};
constexpr float kBezelShadowWidth = 0.2f;
constexpr float kBezelWidth = 0.1f;
// The bands of the mission's targets: a lighter stripe across the field, edged with
// dashes, which the band's lamp sits on.
constexpr Rgb kBand{0.45f, 0.55f, 1.0f};
constexpr float kBandOpacity = 0.12f;
constexpr float kBandEdgeWidth = 0.065f;
constexpr float kDash = 0.3f;  // units of dash and of gap
// Under each pop bumper: rays of two colours round a ring.
constexpr Rgb kRayLight{1.0f, 0.80f, 0.25f};
constexpr Rgb kRayDark{0.85f, 0.25f, 0.15f};
constexpr int kRays = 16;
constexpr float kRayFrom = 0.5f;  // units from the bumper's middle
constexpr float kRayTo = 1.05f;
constexpr float kRayOpacity = 0.8f;
// Round the slingshots, an orange glow.
constexpr Rgb kSlingshotGlow{1.0f, 0.55f, 0.1f};
constexpr float kSlingshotGlowWidth = 0.35f;
constexpr float kSlingshotGlowOpacity = 0.45f;
// The title, in strokes on a grid of 4 x 6 cells a letter, in the open field between
// the bumper lane's guide and the banks.
constexpr PlanePoint kTitleMiddle{7.85f, -10.3f};
constexpr float kTitleCell = 0.075f;      // units a grid cell
constexpr float kTitleLetterGap = 2.0f;   // cells between letters
constexpr float kTitleStroke = 0.08f;
constexpr float kTitleShadowStroke = 0.18f;
constexpr Rgb kTitle{1.0f, 0.86f, 0.2f};
constexpr Rgb kTitleShadow{0.05f, 0.0f, 0.1f};

using Stroke = std::vector<PlanePoint>;  // grid points: x across, z up (0 at the baseline)
struct Letter {
    char character;
    std::vector<Stroke> strokes;
};
const Letter kLetters[] = {
    {'P', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}}},
    {'I', {{{2, 0}, {2, 6}}, {{1, 0}, {3, 0}}, {{1, 6}, {3, 6}}}},
    {'N', {{{0, 0}, {0, 6}, {4, 0}, {4, 6}}}},
    {'B', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}, {{3, 3}, {4, 2}, {4, 1}, {3, 0}, {0, 0}}}},
    {'A', {{{0, 0}, {2, 6}, {4, 0}}, {{0.8f, 2.4f}, {3.2f, 2.4f}}}},
    {'L', {{{0, 6}, {0, 0}, {4, 0}}}},
};
constexpr const char* kTitleText = "PINBALL";
constexpr float kLetterCells = 4.0f;
constexpr float kLetterHeightCells = 6.0f;

Rgb mix(const Rgb& a, const Rgb& b, float share) {
    return {a[0] + (b[0] - a[0]) * share, a[1] + (b[1] - a[1]) * share, a[2] + (b[2] - a[2]) * share};
}

struct Field {
    float left, right, nearZ, farZ;
};

Field fieldOf(const BuiltMesh& playfield) {
    Field field{1e9f, -1e9f, -1e9f, 1e9f};
    for (const Vector3& corner : playfield.corners) {
        field = {std::min(field.left, corner.x), std::max(field.right, corner.x), std::max(field.nearZ, corner.z),
                 std::min(field.farZ, corner.z)};
    }
    return field;
}

const BuiltMesh& playfieldOf(const Table& table) {
    for (const BuiltMesh& mesh : table.meshes) {
        if (mesh.material >= 0 && table.materials.at(static_cast<std::size_t>(mesh.material)).textureFile ==
                                      kPlayfieldTextureFile) {
            return mesh;
        }
    }
    throw std::logic_error("the table has no mesh with the playfield's texture");
}

void paintField(Canvas& canvas, const Field& field) {
    canvas.shade([&](const PlanePoint& p) {
        const float upTable = (field.nearZ - p.z) / (field.nearZ - field.farZ);
        Rgb colour = mix(kFieldNear, kFieldFar, upTable);
        // Distance to the nearest lattice line: the diamonds' sides run at 45 degrees.
        const auto lineDistance = [](float u) { return std::fabs(u - kDiamond * std::round(u / kDiamond)); };
        const float onLattice = std::min(lineDistance(p.x + p.z), lineDistance(p.x - p.z)) / std::sqrt(2.0f);
        if (onLattice < kLatticeLine / 2.0f) colour = mix(colour, kLattice, kLatticeOpacity);
        const float fromSide = std::min(p.x - field.left, field.right - p.x);
        const float rim = std::clamp(1.0f - fromSide / kRimWidth, 0.0f, 1.0f);
        return mix(colour, {0.0f, 0.0f, 0.0f}, kRimShade * rim * rim);
    });
}

void paintBands(Canvas& canvas, const Field& field) {
    for (const TableBand& band : kTableBands) {
        canvas.fill({{field.left, band.zHigh}, {field.right, band.zHigh}, {field.right, band.zLow},
                     {field.left, band.zLow}},
                    kBand, kBandOpacity);
        for (float edge : {band.zLow, band.zHigh}) {
            for (float x = field.left + kDash / 2.0f; x < field.right; x += 2.0f * kDash) {
                canvas.stroke({x, edge}, {x + kDash, edge}, kBandEdgeWidth, kBand, 2.0f * kBandOpacity);
            }
        }
    }
}

PlanePoint planeOf(const Vector3& v) { return {v.x, v.z}; }

// Every edge of the mesh that lies on the floor: where its walls stand.
template <class Paint>
void forEachFloorEdge(const BuiltMesh& mesh, Paint paint) {
    for (const auto& triangle : mesh.triangles) {
        for (int i = 0; i < 3; ++i) {
            const Vector3& a = mesh.corners[static_cast<std::size_t>(triangle[static_cast<std::size_t>(i)])];
            const Vector3& b = mesh.corners[static_cast<std::size_t>(triangle[static_cast<std::size_t>((i + 1) % 3)])];
            if (a.y == 0.0f && b.y == 0.0f) paint(planeOf(a), planeOf(b));
        }
    }
}

// Every edge of the mesh's triangles, seen from above.
template <class Paint>
void forEachEdge(const BuiltMesh& mesh, Paint paint) {
    for (const auto& triangle : mesh.triangles) {
        for (int i = 0; i < 3; ++i) {
            paint(planeOf(mesh.corners[static_cast<std::size_t>(triangle[static_cast<std::size_t>(i)])]),
                  planeOf(mesh.corners[static_cast<std::size_t>(triangle[static_cast<std::size_t>((i + 1) % 3)])]));
        }
    }
}

bool moves(const BuiltMesh& mesh) { return mesh.kind == "flp"; }
bool isHidden(const BuiltMesh& mesh) { return mesh.kind == "hol"; }

void paintOutlines(Canvas& canvas, const Table& table, const BuiltMesh& playfield) {
    for (const BuiltMesh& mesh : table.meshes) {
        if (&mesh == &playfield || liesOnTheFloor(mesh) || moves(mesh) || isHidden(mesh)) continue;
        const bool slingshot = isSlingshot(mesh);
        forEachFloorEdge(mesh, [&](const PlanePoint& a, const PlanePoint& b) {
            if (slingshot) canvas.stroke(a, b, kSlingshotGlowWidth, kSlingshotGlow, kSlingshotGlowOpacity);
            canvas.stroke(a, b, kOutlineGlowWidth, kOutline, kOutlineGlowOpacity);
        });
    }
    for (const BuiltMesh& mesh : table.meshes) {
        if (&mesh == &playfield || liesOnTheFloor(mesh) || moves(mesh) || isHidden(mesh)) continue;
        forEachFloorEdge(mesh, [&](const PlanePoint& a, const PlanePoint& b) {
            canvas.stroke(a, b, kOutlineWidth, kOutline, 1.0f);
        });
    }
}

void paintSunbursts(Canvas& canvas, const Table& table) {
    for (const BuiltMesh& mesh : table.meshes) {
        if (!isPopBumper(mesh)) continue;
        const PlanePoint middle = boxMiddle(mesh);
        for (int k = 0; k < kRays; ++k) {
            const float angle = 2.0f * kPi * static_cast<float>(k) / kRays;
            const float half = kPi / kRays / 2.0f;
            const auto at = [&](float radius, float turn) {
                return PlanePoint{middle.x + radius * std::cos(angle + turn), middle.z - radius * std::sin(angle + turn)};
            };
            canvas.fill({at(kRayFrom, -half), at(kRayTo, -half / 3.0f), at(kRayTo, half / 3.0f), at(kRayFrom, half)},
                        k % 2 == 0 ? kRayLight : kRayDark, kRayOpacity);
        }
        canvas.ring(middle, kRayFrom - 0.04f, kRayFrom + 0.02f, kRayLight, 1.0f);
    }
}

// A ring round the glass of every insert and mark: a dark rim, then silver, each
// stroke following the glass's edges (the glass itself covers what lies under it).
void paintBezels(Canvas& canvas, const Table& table, const BuiltMesh& playfield) {
    for (const BuiltMesh& mesh : table.meshes) {
        if (&mesh == &playfield || !liesOnTheFloor(mesh)) continue;
        forEachEdge(mesh, [&](const PlanePoint& a, const PlanePoint& b) {
            canvas.stroke(a, b, kBezelShadowWidth, kBezelShadow, 0.7f);
        });
    }
    for (const BuiltMesh& mesh : table.meshes) {
        if (&mesh == &playfield || !liesOnTheFloor(mesh)) continue;
        forEachEdge(mesh, [&](const PlanePoint& a, const PlanePoint& b) { canvas.stroke(a, b, kBezelWidth, kBezel, 1.0f); });
    }
}

const Letter& letterFor(char character) {
    for (const Letter& letter : kLetters) {
        if (letter.character == character) return letter;
    }
    throw std::logic_error("the title has a letter the painter cannot draw");
}

void paintTitle(Canvas& canvas) {
    const std::string_view text = kTitleText;
    const float width = (static_cast<float>(text.size()) * kLetterCells +
                         static_cast<float>(text.size() - 1) * kTitleLetterGap) * kTitleCell;
    const PlanePoint origin{kTitleMiddle.x - width / 2.0f, kTitleMiddle.z + kLetterHeightCells * kTitleCell / 2.0f};
    for (const auto& [strokeWidth, colour] : {std::pair{kTitleShadowStroke, kTitleShadow}, std::pair{kTitleStroke, kTitle}}) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const float letterLeft = origin.x + static_cast<float>(i) * (kLetterCells + kTitleLetterGap) * kTitleCell;
            for (const Stroke& line : letterFor(text[i]).strokes) {
                for (std::size_t k = 1; k < line.size(); ++k) {
                    const auto place = [&](const PlanePoint& g) {
                        return PlanePoint{letterLeft + g.x * kTitleCell, origin.z - g.z * kTitleCell};
                    };
                    canvas.stroke(place(line[k - 1]), place(line[k]), strokeWidth, colour, 1.0f);
                }
            }
        }
    }
}
}  // namespace

RgbImage paintPlayfield(const Table& table) {
    const BuiltMesh& playfield = playfieldOf(table);
    const Field field = fieldOf(playfield);
    Canvas canvas(kPlayfieldTextureWidth, kPlayfieldTextureHeight, field.left, field.right, field.nearZ, field.farZ);
    paintField(canvas, field);
    paintBands(canvas, field);
    paintSunbursts(canvas, table);
    paintOutlines(canvas, table, playfield);
    paintBezels(canvas, table, playfield);
    paintTitle(canvas);
    return canvas.image();
}
