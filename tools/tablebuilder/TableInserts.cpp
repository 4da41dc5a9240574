#include "tools/tablebuilder/TableInserts.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/Mission.h"
#include "table/LampMeshes.h"
#include "table/TableFrame.h"

namespace {
namespace frame = table_frame;

constexpr float kPi = 3.14159265f;
constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
// Inserts lie as high above the floor as the painted marks: far below the ball's
// reach, so that it never touches one. The height map takes them as the surface
// where they lie (the floor itself, at the rays' end, is none), so the ball rides
// 0.002 higher over them, as over the marks.
constexpr float kInsertHeight = 0.002f;
// Anything no higher than this above the floor lies on it.
constexpr float kFloorLevel = 0.01f;
constexpr int kDiscSides = 14;

// The middle line of the lower table, between the flipper pivots.
constexpr float kCentreLineX = (frame::kLeftPivot.x + frame::kRightPivot.x) / 2.0f;

// The bands' arrows stand in a column right of the middle, clear of the ramp's funnel
// and above the raised right flipper, pointing up the table.
constexpr float kBandColumnX = kCentreLineX + 1.0f;
constexpr float kBandArrowLength = 0.5f;
constexpr float kBandArrowHalfWidth = 0.22f;
// The standup target's inserts lie in front of the middle of each of its plates.
constexpr float kStandupInsertStandOff = 0.55f;
constexpr float kStandupInsertRadius = 0.17f;
// The ramp's arrow points into its mouth from below; the extra-ball insert lies below it.
constexpr float kRampArrowGap = 0.5f;  // from the lifting box's lower side to the arrow's tip
constexpr float kRampArrowLength = 0.5f;
constexpr float kRampArrowHalfWidth = 0.26f;
constexpr float kExtraBallGap = 0.35f;  // from the arrow's base to the insert's middle
// The bumper lane's arrow points up the lane from just below the box its shot crosses.
constexpr float kLaneArrowGap = 0.5f;  // from the box's lower side to the arrow's tip
constexpr float kLaneArrowLength = 0.45f;
constexpr float kLaneArrowHalfWidth = 0.2f;
constexpr float kExtraBallRadius = 0.15f;
constexpr float kPopBumpersRadius = 0.2f;
// A slingshot's insert lies in front of the middle of its kicking side.
constexpr float kSlingshotInsertStandOff = 0.42f;
constexpr float kSlingshotInsertRadius = 0.12f;
// Shoot again: between the flippers, halfway from their pivots' line to their tips'.
constexpr float kShootAgainRadius = 0.16f;
// The rows: multipliers across the table above the flippers, missions between the
// second and the third band.
constexpr float kMultiplierRowZ = -4.5f;
constexpr float kMultiplierSpacing = 0.42f;
constexpr float kMultiplierRadius = 0.14f;
constexpr float kMissionRowZ = -6.5f;
constexpr float kMissionSpacing = 0.38f;
constexpr float kMissionRadius = 0.12f;

struct LampColour {
    const char* name;
    Colour lit;
};
// The glass shows a quarter of its lit colour while the lamp is off.
constexpr float kUnlitShare = 0.3f;
constexpr float kUnlitAmbientShare = 0.12f;
constexpr Colour kGlassSpecular{0.6f, 0.6f, 0.6f, 1.0f};
constexpr float kGlassShininess = 60.0f;

enum LampColourNumber { kAmber, kRed, kGreen, kOrange, kYellow, kBlue, kViolet };
constexpr LampColour kLampColours[] = {
    {"LampAmber", {1.0f, 0.72f, 0.15f, 1.0f}},  {"LampRed", {1.0f, 0.18f, 0.12f, 1.0f}},
    {"LampGreen", {0.3f, 1.0f, 0.35f, 1.0f}},   {"LampOrange", {1.0f, 0.48f, 0.08f, 1.0f}},
    {"LampYellow", {1.0f, 0.95f, 0.3f, 1.0f}},  {"LampBlue", {0.35f, 0.7f, 1.0f, 1.0f}},
    {"LampViolet", {0.85f, 0.35f, 1.0f, 1.0f}},
};

MaterialEntry glass(const LampColour& colour) {
    MaterialEntry entry;
    entry.name = colour.name;
    for (int i = 0; i < 3; ++i) {
        entry.ambient[i] = colour.lit[i] * kUnlitAmbientShare;
        entry.diffuse[i] = colour.lit[i] * kUnlitShare;
    }
    entry.ambient[3] = entry.diffuse[3] = 1.0f;
    entry.specular = kGlassSpecular;
    entry.glow = colour.lit;
    entry.shininess = kGlassShininess;
    return entry;
}

void disc(MeshBuilder& mesh, const PlanePoint& centre, float radius) {
    std::vector<PlanePoint> outline = arcPoints(centre, radius, 0.0f, 2.0f * kPi, kDiscSides);
    outline.pop_back();  // the last point closes the circle onto the first
    mesh.cap(outline, kInsertHeight, kUp);
}

void arrow(MeshBuilder& mesh, const PlanePoint& tip, const PlanePoint& pointing, float length, float halfWidth) {
    const PlanePoint back = offsetBy(tip, pointing, -length);
    const PlanePoint side = leftOf(pointing);
    mesh.triangle(atHeight(tip, kInsertHeight), atHeight(offsetBy(back, side, halfWidth), kInsertHeight),
                  atHeight(offsetBy(back, side, -halfWidth), kInsertHeight), kUp);
}

// Where each upright face of a mesh stands, seen from above: the middle of its
// corners and the way it faces. Faces of one plane (a wall's two triangles) count once.
struct StandingFace {
    PlanePoint middle;
    PlanePoint facing;
};

std::vector<StandingFace> standingFaces(const BuiltMesh& mesh) {
    std::vector<StandingFace> faces;
    std::vector<int> cornerCounts;
    for (const auto& triangle : mesh.triangles) {
        const Vector3& a = mesh.corners[static_cast<std::size_t>(triangle[0])];
        const Vector3& b = mesh.corners[static_cast<std::size_t>(triangle[1])];
        const Vector3& c = mesh.corners[static_cast<std::size_t>(triangle[2])];
        Vector3 normal = cross(c - a, b - a);
        normal.normalize();
        if (std::fabs(normal.y) > 0.5f) continue;  // a top or a bottom
        const PlanePoint facing = {normal.x, normal.z};
        const auto same = std::find_if(faces.begin(), faces.end(), [&](const StandingFace& face) {
            return std::fabs(face.facing.x - facing.x) < 1e-3f && std::fabs(face.facing.z - facing.z) < 1e-3f;
        });
        const std::size_t at = static_cast<std::size_t>(same - faces.begin());
        if (same == faces.end()) {
            faces.push_back({{0.0f, 0.0f}, facing});
            cornerCounts.push_back(0);
        }
        for (const Vector3* corner : {&a, &b, &c}) {
            faces[at].middle.x += corner->x;
            faces[at].middle.z += corner->z;
            ++cornerCounts[at];
        }
    }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        faces[i].middle = {faces[i].middle.x / static_cast<float>(cornerCounts[i]),
                           faces[i].middle.z / static_cast<float>(cornerCounts[i])};
    }
    return faces;
}

class InsertMaker {
public:
    explicit InsertMaker(Table& built) : table(built), firstMaterial(static_cast<int>(built.materials.size())) {
        for (const LampColour& colour : kLampColours) table.materials.push_back(glass(colour));
    }

    MeshBuilder start(Lamp lamp, LampColourNumber colour) const {
        return MeshBuilder("pln", std::string(lampMeshName(lamp)), firstMaterial + colour);
    }
    void add(MeshBuilder&& mesh) const { table.meshes.push_back(std::move(mesh).finish()); }

    void bands() const {
        const Lamp lamps[] = {Lamp::band1, Lamp::band2, Lamp::band3};
        for (int k = 0; k < 3; ++k) {
            const TableBand& band = kTableBands[k];
            const float middleZ = (band.zLow + band.zHigh) / 2.0f;
            MeshBuilder mesh = start(lamps[k], kAmber);
            arrow(mesh, {kBandColumnX, middleZ - kBandArrowLength / 2.0f}, {0.0f, -1.0f}, kBandArrowLength,
                  kBandArrowHalfWidth);
            add(std::move(mesh));
        }
    }

    void standupTarget() const {
        MeshBuilder mesh = start(Lamp::standupTarget, kRed);
        for (const StandingFace& plate : standingFaces(table.meshes.at(frame::kTargetMeshIndex))) {
            disc(mesh, offsetBy(plate.middle, plate.facing, kStandupInsertStandOff), kStandupInsertRadius);
        }
        add(std::move(mesh));
    }

    void rampAndExtraBall() const {
        const BoundingBox& mouth = frame::kRampLayerBox;
        const PlanePoint tip{(mouth.min.x + mouth.max.x) / 2.0f, mouth.max.z + kRampArrowGap};
        MeshBuilder ramp = start(Lamp::rampRide, kGreen);
        arrow(ramp, tip, {0.0f, -1.0f}, kRampArrowLength, kRampArrowHalfWidth);
        add(std::move(ramp));
        MeshBuilder extraBall = start(Lamp::extraBall, kOrange);
        disc(extraBall, {tip.x, tip.z + kRampArrowLength + kExtraBallGap}, kExtraBallRadius);
        add(std::move(extraBall));
    }

    void bumperLane() const {
        const BoundingBox& lane = frame::kBumperLaneBox;
        MeshBuilder mesh = start(Lamp::bumperLane, kGreen);
        arrow(mesh, {(lane.min.x + lane.max.x) / 2.0f, lane.max.z + kLaneArrowGap}, {0.0f, -1.0f}, kLaneArrowLength,
              kLaneArrowHalfWidth);
        add(std::move(mesh));
    }

    void popBumpers() const {
        PlanePoint sum;
        int bumpers = 0;
        for (const BuiltMesh& mesh : table.meshes) {
            if (!isPopBumper(mesh)) continue;
            const PlanePoint middle = boxMiddle(mesh);
            sum = {sum.x + middle.x, sum.z + middle.z};
            ++bumpers;
        }
        if (bumpers == 0) throw std::logic_error("the table has no pop bumpers to light");
        MeshBuilder mesh = start(Lamp::popBumpers, kYellow);
        disc(mesh, {sum.x / static_cast<float>(bumpers), sum.z / static_cast<float>(bumpers)}, kPopBumpersRadius);
        add(std::move(mesh));
    }

    void slingshots() const {
        MeshBuilder mesh = start(Lamp::slingshots, kYellow);
        for (const BuiltMesh& slingshot : table.meshes) {
            if (!isSlingshot(slingshot)) continue;
            for (const StandingFace& side : standingFaces(slingshot)) {
                disc(mesh, offsetBy(side.middle, side.facing, kSlingshotInsertStandOff), kSlingshotInsertRadius);
            }
        }
        add(std::move(mesh));
    }

    void shootAgain() const {
        const float z = (frame::kLeftPivot.z + (frame::kLeftTip.z + frame::kRightTip.z) / 2.0f) / 2.0f;
        MeshBuilder mesh = start(Lamp::shootAgain, kRed);
        disc(mesh, {kCentreLineX, z}, kShootAgainRadius);
        add(std::move(mesh));
    }

    void row(Lamp first, int count, float z, float spacing, float radius, LampColourNumber colour) const {
        for (int k = 0; k < count; ++k) {
            MeshBuilder mesh = start(static_cast<Lamp>(static_cast<int>(first) + k), colour);
            const float offset = (static_cast<float>(k) - static_cast<float>(count - 1) / 2.0f) * spacing;
            disc(mesh, {kCentreLineX + offset, z}, radius);
            add(std::move(mesh));
        }
    }

private:
    Table& table;
    int firstMaterial;
};
}  // namespace

void addInserts(Table& table) {
    const InsertMaker maker(table);
    maker.bands();
    maker.standupTarget();
    maker.rampAndExtraBall();
    maker.bumperLane();
    maker.popBumpers();
    maker.slingshots();
    maker.shootAgain();
    maker.row(Lamp::multiplier2, 4, kMultiplierRowZ, kMultiplierSpacing, kMultiplierRadius, kBlue);
    maker.row(Lamp::mission1, 5, kMissionRowZ, kMissionSpacing, kMissionRadius, kViolet);
}

bool liesOnTheFloor(const BuiltMesh& mesh) {
    return std::all_of(mesh.corners.begin(), mesh.corners.end(),
                       [](const Vector3& corner) { return corner.y <= kFloorLevel; });
}

PlanePoint boxMiddle(const BuiltMesh& mesh) {
    PlanePoint low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (const Vector3& corner : mesh.corners) {
        low = {std::min(low.x, corner.x), std::min(low.z, corner.z)};
        high = {std::max(high.x, corner.x), std::max(high.z, corner.z)};
    }
    return {(low.x + high.x) / 2.0f, (low.z + high.z) / 2.0f};
}

bool isPopBumper(const BuiltMesh& mesh) { return mesh.kind == "bmp" && mesh.name.starts_with("PopBumper"); }
bool isSlingshot(const BuiltMesh& mesh) { return mesh.kind == "bmp" && mesh.name.ends_with("Slingshot"); }
