// The shipped table: the builder reproduces data/ byte for byte, and the table in
// data/ has what the game needs and keeps a ball on the floor where it belongs.
// Everything here reads the level file's text; no GL context is needed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "math/BoundingBox.h"
#include "support/TempDir.h"
#include "table/TableFrame.h"
#include "tools/DataBuilder.h"
#include "tools/FloorReach.h"
#include "tools/TableFile.h"
#include "tools/tablebuilder/MeshBuilder.h"

namespace {
namespace frame = table_frame;

// Read once, on the first call, and shared by the tests. A file that does not read adds a failure
// and gives an empty table, since a function that returns a value cannot use the ASSERT macros.
const TableFile& shippedTable() {
    static const TableFile table = [] {
        std::string error;
        std::optional<TableFile> level = readTableFile(readWholeFile(kDataFolder / "asciitest.txt"), error);
        if (!level) {
            ADD_FAILURE() << "data/asciitest.txt does not read: " << error;
            return TableFile{};
        }
        return *level;
    }();
    return table;
}

// The fill is costly, so it is done once for all tests. Its triangles point into shippedTable(),
// whose static is complete before this one and is therefore destroyed after it.
const FloorReach& floorReach() {
    static const FloorReach reach(shippedTable(), {{frame::kFirstBallStart.x, frame::kFirstBallStart.z},
                                                   {frame::kNewBallStart.x, frame::kNewBallStart.z}});
    return reach;
}

Vector3 flat(const PlanePoint& p) { return {p.x, 0.0f, p.z}; }

// Distance in the table's plane from p to the segment a-b.
float planeDistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab{b.x - a.x, 0.0f, b.z - a.z};
    const Vector3 ap{p.x - a.x, 0.0f, p.z - a.z};
    // The clamp turns a foot beyond either end into that end: with a at x 0, b at x 2 and p at x
    // 3, 1.5 becomes 1 and the distance is 1.
    const float along = std::clamp(dot(ap, ab) / dot(ab, ab), 0.0f, 1.0f);
    return length(ap - ab * along);
}

// Where a flipper's corner goes when the flipper is raised by `degrees`: the left one
// turns about +y and the right one about -y, as the game turns them.
Vector3 raised(const Vector3& corner, const PlanePoint& pivot, float degrees, bool left) {
    // The opposite signs make both tips rise towards -z. A left corner at dx 1 turned by 90
    // degrees goes to dz -1, and so does a right corner at dx -1 turned by -90.
    const float angle = (left ? degrees : -degrees) * 3.14159265f / 180.0f;
    const float dx = corner.x - pivot.x;
    const float dz = corner.z - pivot.z;
    return {pivot.x + dx * std::cos(angle) + dz * std::sin(angle), corner.y,
            pivot.z - dx * std::sin(angle) + dz * std::cos(angle)};
}

// The flipper's corners in the table's plane when raised by `degrees`.
std::vector<Vector3> flipperFootprint(const TableFileMesh& flipper, const PlanePoint& pivot, float degrees, bool left) {
    std::vector<Vector3> footprint;
    // Heights are dropped before turning, so the top and the bottom of the bar fall on the same
    // plan.
    for (const Vector3& corner : flipper.corners) footprint.push_back(raised(flat({corner.x, corner.z}), pivot, degrees, left));
    return footprint;
}

// The convex hull of points in the table's plane, for distances to a flipper's place.
class PlaneHull {
public:
    // Tries every ordered pair of points as an edge, so the work grows with the cube of their
    // number. The box around the points is gathered in the same pass for mayComeWithin.
    explicit PlaneHull(const std::vector<Vector3>& points) {
        Vector3 centre;
        for (const Vector3& q : points) {
            centre += q;
            low = {std::min(low.x, q.x), 0.0f, std::min(low.z, q.z)};
            high = {std::max(high.x, q.x), 0.0f, std::max(high.z, q.z)};
        }
        // The mean of the points lies within the hull, so it shows which side of an edge is the
        // inner one.
        centre = centre / static_cast<float>(points.size());
        // Hull edges: pairs of points with every other point on the centre's side.
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = 0; j < points.size(); ++j) {
                if (i == j) continue;
                const Vector3 a = points[i];
                const Vector3 b = points[j];
                // A cross product in the plane: its sign tells the side of the line a-b on which q
                // lies, and 0 means on the line.
                const auto side = [&](const Vector3& q) { return (b.x - a.x) * (q.z - a.z) - (b.z - a.z) * (q.x - a.x); };
                const float centreSide = side(centre);
                // The small negative allowance keeps points on the line itself, a and b among
                // them, from ruling the edge out through rounding.
                if (std::all_of(points.begin(), points.end(), [&](const Vector3& q) { return side(q) * centreSide >= -1e-6f; })) {
                    // Both a-b and b-a are kept. Their signs are opposite, but each is stored with
                    // its own centreSide, so the inside test agrees for both.
                    edges.push_back({a, b, centreSide});
                }
            }
        }
    }

    // Can any point of the segment a-b lie within `margin` of the hull? (Box test.)
    bool mayComeWithin(const Vector3& a, const Vector3& b, float margin) const {
        // Compares the segment's box with the hull's box grown by the margin. It may say yes to a
        // segment that passes a corner at a distance, but does not turn away one that comes within
        // the margin.
        return std::max(a.x, b.x) >= low.x - margin && std::min(a.x, b.x) <= high.x + margin &&
               std::max(a.z, b.z) >= low.z - margin && std::min(a.z, b.z) <= high.z + margin;
    }

    // Distance in the plane from p to the hull, 0 inside it.
    float distanceTo(const Vector3& p) const {
        // A point is inside when no edge has it on the side away from the centre; a point exactly
        // on an edge gives 0 and counts as inside. The distance to the nearest edge matters only
        // for a point outside.
        float nearest = std::numeric_limits<float>::max();
        bool inside = true;
        for (const Edge& edge : edges) {
            const float side = (edge.b.x - edge.a.x) * (p.z - edge.a.z) - (edge.b.z - edge.a.z) * (p.x - edge.a.x);
            if (side * edge.insideSign < 0.0f) inside = false;
            nearest = std::min(nearest, planeDistanceToSegment(p, edge.a, edge.b));
        }
        return inside ? 0.0f : nearest;
    }

private:
    struct Edge {
        Vector3 a;
        Vector3 b;
        // Only the sign is used; the size depends on the edge's length and the centre's distance
        // from it.
        float insideSign;
    };
    std::vector<Edge> edges;
    // The box starts inside out, so the first point sets both of its corners.
    Vector3 low{std::numeric_limits<float>::max(), 0.0f, std::numeric_limits<float>::max()};
    Vector3 high{std::numeric_limits<float>::lowest(), 0.0f, std::numeric_limits<float>::lowest()};
};

void expectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    constexpr float kTolerance = 1e-6f;
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// The nearest point of the triangle must be p itself, within 1e-4. That also refuses a point off
// the triangle's plane, and a point on an edge shared by two triangles belongs to both.
bool insideTriangle(const Vector3& p, const std::array<Vector3, 3>& corners) {
    constexpr float kTolerance = 1e-4f;
    return length(nearestOn(p, corners) - p) < kTolerance;
}

// Both limits are inclusive, so equal values ask for an exact count.
struct KindCount {
    const char* kind;
    const char* namePrefix;
    std::size_t fewest;
    std::size_t most;
};
}  // namespace

// A change in what the builder writes fails here until the files in data/ are written anew.
TEST(TableBuilderTest, WritesTheShippedFilesByteForByte) {
    expectBuilderReproducesData(PINBALL_TABLEBUILDER_PATH, {"asciitest.txt", "playfield.bmp"});
}

TEST(TableBuilderTest, RefusesAFolderThatIsNotThereAndWritesNothing) {
    expectBuilderRefusesAMissingFolder(PINBALL_TABLEBUILDER_PATH);
}

TEST(TableBuilderTest, HoldsEveryKindOfMeshTheGameNeeds) {
    const TableFile& table = shippedTable();
    constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
    const KindCount required[] = {
        {"flp", "LeftFlipperMesh", 1, 1}, {"flp", "RightFlipperMesh", 1, 1}, {"flp", "", 2, 2},
        {"orn", "", 1, 1},                {"lau", "", 1, kAny},              {"hol", "", 1, kAny},
        {"bmp", "", 1, kAny},             {"rmp", "", 1, kAny},              {"pln", "", 1, kAny},
    };
    for (const KindCount& kind : required) {
        const std::size_t found = table.find(kind.kind, kind.namePrefix).size();
        EXPECT_GE(found, kind.fewest) << kind.kind << "_" << kind.namePrefix;
        EXPECT_LE(found, kind.most) << kind.kind << "_" << kind.namePrefix;
    }
    const std::set<std::string> knownKinds{"pln", "flp", "bmp", "rmp", "lau", "hol", "orn"};
    for (const TableFileMesh& mesh : table.meshes) {
        EXPECT_TRUE(knownKinds.count(mesh.kind) == 1) << mesh.kind << "_" << mesh.name;
        // The size is cast to int so that a negative material, which a mesh without one may carry,
        // passes. Compared as unsigned it would become a huge number and fail.
        EXPECT_LT(mesh.material, static_cast<int>(table.materials.size())) << mesh.name;
    }
}

TEST(TableBuilderTest, BumpersGlowAndOneMaterialNamesAShippedTexture) {
    const TableFile& table = shippedTable();
    for (const TableFileMesh* bumper : table.find("bmp")) {
        // Has to stop the test, because the next line uses the material as an index.
        ASSERT_GE(bumper->material, 0) << bumper->name << " has no glow without a material";
        const auto& glow = table.materials[static_cast<std::size_t>(bumper->material)].colours[3];
        EXPECT_GT(glow[0] + glow[1] + glow[2], 0.5f) << bumper->name;
    }
    int textured = 0;
    for (const TableFileMaterial& material : table.materials) {
        if (material.textureFile.empty()) continue;
        ++textured;
        // A 24-bit BMP whose rows need no filler: one colour plane, 24 bits, width a
        // multiple of 4, and the pixels right after the 54 header bytes.
        const std::string bmp = readWholeFile(kDataFolder / material.textureFile);
        // A file that cannot be read comes back empty and stops here, before the header bytes are
        // indexed.
        ASSERT_GE(bmp.size(), 54u) << material.textureFile;
        // Low byte first. The casts to unsigned char keep bytes above 127 from turning negative:
        // 0x80 followed by 0x02 gives 128 + 512 = 640.
        const auto u16 = [&](std::size_t at) { return static_cast<unsigned char>(bmp[at]) | static_cast<unsigned char>(bmp[at + 1]) << 8; };
        const auto u32 = [&](std::size_t at) { return static_cast<std::size_t>(u16(at) | u16(at + 2) << 16); };
        EXPECT_EQ(u16(26), 1) << "planes";
        EXPECT_EQ(u16(28), 24) << "bits per pixel";
        // A row takes 3 bytes a pixel and must fill whole groups of 4: width 4 gives 12 bytes,
        // while width 5 would give 15 and need one of filler.
        EXPECT_EQ(u32(18) % 4, 0u) << "width";
        // An exact match, so a cut-off file and one with extra bytes at the end both fail.
        EXPECT_EQ(bmp.size(), 54 + u32(18) * u32(22) * 3);
    }
    EXPECT_GE(textured, 1);
}

TEST(TableBuilderTest, OrientationMeshFirstFacesExactlyUp) {
    const auto orientation = shippedTable().find("orn");
    ASSERT_EQ(orientation.size(), 1u);
    ASSERT_FALSE(orientation[0]->triangles.empty());
    // The three parts are compared without a tolerance, so even a rounding error in the first
    // triangle's normal fails. The other triangles are not looked at.
    const Vector3 normal = orientation[0]->normal(0);
    EXPECT_EQ(normal.x, 0.0f);
    EXPECT_EQ(normal.y, 1.0f);
    EXPECT_EQ(normal.z, 0.0f);
}

TEST(TableBuilderTest, MeshTwoIsAStandupTargetThatFacesTheLeftFlipperAndCanBeReached) {
    const TableFile& table = shippedTable();
    ASSERT_GT(table.meshes.size(), static_cast<std::size_t>(frame::kTargetMeshIndex));
    // The target is found by its place in the file, so a mesh added before it would move it. The
    // checks of kind and name show that at once.
    const TableFileMesh& target = table.meshes[frame::kTargetMeshIndex];
    EXPECT_EQ(target.kind, "pln");
    EXPECT_EQ(target.name, "StandupTarget");
    const Vector3 midArm = (flat(frame::kLeftPivot) + flat(frame::kLeftTip)) * 0.5f;
    for (std::size_t i = 0; i < target.triangles.size(); ++i) {
        const auto corners = target.corner(i);
        const Vector3 centre = (corners[0] + corners[1] + corners[2]) / 3.0f;
        const Vector3 towardsFlipper = normalized(Vector3{midArm.x - centre.x, 0.0f, midArm.z - centre.z});
        // A dot product above 0.95 allows about 18 degrees between the face and the line to the
        // middle of the resting arm.
        EXPECT_GT(dot(target.normal(i), towardsFlipper), 0.95f) << "triangle " << i;
        // The ball's centre is put 0.25 in front of the face. The grid point that answers may be
        // 0.035 nearer, which still leaves more than the clearance of 0.205.
        const Vector3 inFront = centre + target.normal(i) * 0.25f;
        EXPECT_TRUE(floorReach().reaches(inFront.x, inFront.z)) << "triangle " << i;
    }
}

TEST(TableBuilderTest, FlippersAreClosedBarsAroundTheirArms) {
    struct Arm {
        const char* name;
        PlanePoint pivot;
        PlanePoint tip;
    };
    for (const Arm& arm : {Arm{"LeftFlipperMesh", frame::kLeftPivot, frame::kLeftTip},
                           Arm{"RightFlipperMesh", frame::kRightPivot, frame::kRightTip}}) {
        const auto found = shippedTable().find("flp", arm.name);
        ASSERT_EQ(found.size(), 1u) << arm.name;
        const TableFileMesh& flipper = *found[0];
        const Vector3 pivot = flat(arm.pivot);
        const Vector3 tip = flat(arm.tip);
        const Vector3 armDirection = normalized(tip - pivot);
        float firstAlong = std::numeric_limits<float>::max();
        float lastAlong = std::numeric_limits<float>::lowest();
        for (const Vector3& corner : flipper.corners) {
            // Measured in the plane from the arm's segment, so this bounds the bar's half width as
            // well as how far it runs past the pivot and the tip.
            EXPECT_LT(planeDistanceToSegment(corner, pivot, tip), 0.11f) << arm.name;
            EXPECT_GE(corner.y, 0.0f) << arm.name;
            EXPECT_LE(corner.y, 0.5f) << arm.name;
            // The signed distance along the arm from the pivot: negative behind it, and more than
            // the arm's length beyond the tip. The two checks after the loop need both.
            const float along = dot(flat({corner.x, corner.z}) - pivot, armDirection);
            firstAlong = std::min(firstAlong, along);
            lastAlong = std::max(lastAlong, along);
        }
        EXPECT_LT(firstAlong, 0.0f) << arm.name << " does not cover its pivot";
        EXPECT_GT(lastAlong, length(tip - pivot)) << arm.name << " does not reach its tip";
        // Closed: every edge is met once in each direction. Every face points away
        // from the arm (its middle height for the side faces, 0.25).
        std::multiset<std::pair<int, int>> edges;
        for (const auto& t : flipper.triangles) {
            // Edges are kept as ordered pairs of corner numbers, in each triangle's own turning
            // order. Neighbours must share those numbers: two corners at one place with different
            // numbers would read as a hole.
            for (int k = 0; k < 3; ++k) edges.insert({t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>((k + 1) % 3)]});
        }
        // A triangle with edge 0-1 needs exactly one neighbour with 1-0. A missing face gives 0,
        // and a doubled or wrongly turned one gives another count than 1.
        for (const auto& [from, to] : edges) EXPECT_EQ(edges.count({to, from}), 1u) << arm.name << " is not closed";
        for (std::size_t i = 0; i < flipper.triangles.size(); ++i) {
            const auto corners = flipper.corner(i);
            const Vector3 centre = (corners[0] + corners[1] + corners[2]) / 3.0f;
            // Clamped to the arm, so the faces at the bar's ends are compared with the pivot or
            // the tip and must point away along the arm.
            const float along = std::clamp(dot(flat({centre.x, centre.z}) - pivot, armDirection), 0.0f, length(tip - pivot));
            const Vector3 onArm = pivot + armDirection * along + Vector3{0.0f, 0.25f, 0.0f};
            EXPECT_GT(dot(flipper.normal(i), centre - onArm), 0.0f) << arm.name << " triangle " << i << " faces inwards";
        }
    }
}

TEST(TableBuilderTest, FlippersSwingClearOfTheTableAndMeetTheirGuides) {
    const TableFile& table = shippedTable();
    const auto guides = table.find("pln", "InlaneGuides");
    ASSERT_EQ(guides.size(), 1u);
    constexpr float kSwingClearance = 0.02f;
    constexpr float kEdgeSampleStep = 0.01f;
    for (const bool left : {true, false}) {
        const TableFileMesh& flipper = *table.find("flp", left ? "LeftFlipperMesh" : "RightFlipperMesh")[0];
        const PlanePoint pivot = left ? frame::kLeftPivot : frame::kRightPivot;
        // The swing is tested in steps of 5 degrees from rest, with a new hull for each, because
        // the footprint turns with the arm.
        for (float degrees = 0.0f; degrees <= frame::kFlipperSwingDegrees; degrees += 5.0f) {
            const PlaneHull place(flipperFootprint(flipper, pivot, degrees, left));
            // Nothing standing within the flipper's height may come near its place:
            // sample the plan of every edge of every other triangle there.
            int inTheWay = 0;
            std::string first;
            for (const TableFileMesh& mesh : table.meshes) {
                if (&mesh == &flipper) continue;
                for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
                    const auto corners = mesh.corner(i);
                    // Only the triangle's range of heights is looked at. One that reaches into the
                    // flipper's height is tested with its whole plan, even the parts above or
                    // below the bar.
                    const auto [low, high] = std::minmax({corners[0].y, corners[1].y, corners[2].y});
                    if (high <= 0.01f || low >= 0.5f) continue;  // flat on the floor, or above the flipper
                    for (int k = 0; k < 3; ++k) {
                        const Vector3 a = flat({corners[static_cast<std::size_t>(k)].x, corners[static_cast<std::size_t>(k)].z});
                        const Vector3 b = flat({corners[static_cast<std::size_t>((k + 1) % 3)].x,
                                                corners[static_cast<std::size_t>((k + 1) % 3)].z});
                        // This cheap test spares most of the sampling below, which measures every
                        // sample against every hull edge.
                        if (!place.mayComeWithin(a, b, kSwingClearance)) continue;
                        // The 1 keeps the spacing under the step and the divisor above zero: a
                        // length of 0.025 gives 3 parts of 0.0083, and an upright edge, whose plan
                        // is a point, gives 1.
                        const int samples = 1 + static_cast<int>(length(b - a) / kEdgeSampleStep);
                        for (int n = 0; n <= samples; ++n) {
                            const Vector3 p = a + (b - a) * (static_cast<float>(n) / static_cast<float>(samples));
                            if (place.distanceTo(p) > kSwingClearance) continue;
                            // Every sample in the way is counted, but only the first mesh is
                            // named, to keep the message short.
                            if (inTheWay++ == 0) first = mesh.name;
                        }
                    }
                }
            }
            EXPECT_EQ(inTheWay, 0) << first << " is in the way of " << flipper.name << " at " << degrees << " degrees";
            // The guide ends at the pivot end: too close for a ball to slip between.
            float gap = std::numeric_limits<float>::max();
            // One mesh holds the guides of both flippers, so the smallest distance picks the
            // corner on this flipper's side. The clearance test above also covers this mesh, so
            // the guide must end near the bar without touching it.
            for (const Vector3& corner : guides[0]->corners) gap = std::min(gap, place.distanceTo(flat({corner.x, corner.z})));
            EXPECT_LT(gap, frame::kBallRadius) << flipper.name << " at " << degrees << " degrees";
        }
    }
}

TEST(TableBuilderTest, FloorBallStartsFreeAndNeverLeavesTheTable) {
    const FloorReach& reach = floorReach();
    // The starts are checked first because a fill from a closed start marks nothing, and with no
    // points the loop below would have nothing to test.
    EXPECT_TRUE(reach.isOpen(frame::kFirstBallStart.x, frame::kFirstBallStart.z));
    EXPECT_TRUE(reach.isOpen(frame::kNewBallStart.x, frame::kNewBallStart.z));
    // The grid goes half a unit past the playfield, so a leak shows as reached points outside the
    // walls. The first one ends the test, since one gap floods the whole margin.
    for (const auto& [x, z] : reach.reachedPoints()) {
        ASSERT_TRUE(x > frame::kLeftX && x < frame::kRightX && z < frame::kBottomZ && z > frame::kTopZ)
            << "a floor ball gets out at (" << x << ", " << z << ")";
    }
    // Places a ball must be able to get to: the plunger, the drain behind both
    // outlanes and between the flippers, the ramp's mouth and the bumpers' field.
    const std::array<float, 2> places[] = {{10.5f, -1.95f}, {0.5f, -0.6f}, {9.5f, -0.6f}, {5.0f, -0.6f},
                                           {3.54f, -9.5f},  {6.3f, -14.5f}, {6.3f, -18.0f}};
    for (const auto& [x, z] : places) EXPECT_TRUE(reach.reaches(x, z)) << "(" << x << ", " << z << ")";
}

// Walks along each upright face at the height of the ball's centre and puts a ball on either side
// of it. Where the ball can get there and come straight in, some triangle in that plane must face
// it; otherwise the ball would meet the wall from behind.
TEST(TableBuilderTest, EveryFaceAFloorBallCanReachFacesIt) {
    const TableFile& table = shippedTable();
    const FloorReach& reach = floorReach();
    constexpr float kHeight = FloorReach::kCentreHeight;
    constexpr float kStandOff = 0.25f;   // where a ball touching the face has its centre
    constexpr float kSampleStep = 0.05f;
    // The distances end at 0.212, just above the clearance of 0.205, so the wall itself would not
    // close the way before the ball has come in.
    constexpr float kApproach[] = {0.24f, 0.225f, 0.212f};  // centre distances on the way in
    int unfaced = 0;
    std::string firstUnfaced;
    for (const TableFileMesh& mesh : table.meshes) {
        if (mesh.kind == "rmp" || mesh.isGate()) continue;  // the ball passes through these from behind
        for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
            const Vector3 normal = mesh.normal(i);
            // Leaves out floors, tops and other faces that lean more than about 30 degrees from
            // upright.
            if (std::fabs(normal.y) > 0.5f) continue;
            const auto corners = mesh.corner(i);
            // Where the triangle crosses the height of a floor ball's centre.
            std::vector<Vector3> crossing;
            for (int k = 0; k < 3; ++k) {
                const Vector3& a = corners[static_cast<std::size_t>(k)];
                const Vector3& b = corners[static_cast<std::size_t>((k + 1) % 3)];
                // A product of 0 or more means both ends are on one side or one lies exactly at
                // the height. A triangle that is cut cleanly gives two crossings, and the others
                // are left out below.
                if ((a.y - kHeight) * (b.y - kHeight) >= 0.0f) continue;
                // The share of the edge below the centre's height: from y 0 to y 0.5 it is 0.261 /
                // 0.5 = 0.522.
                crossing.push_back(a + (b - a) * ((kHeight - a.y) / (b.y - a.y)));
            }
            if (crossing.size() != 2) continue;
            const Vector3 outwards = normalized(Vector3{normal.x, 0.0f, normal.z});
            const float span = length(crossing[1] - crossing[0]);
            // Samples start half a step in, away from the ends: a span of 0.12 is tested at 0.025
            // and 0.075. A span of 0 gives none.
            for (float s = kSampleStep / 2.0f; s < span; s += kSampleStep) {
                const Vector3 q = crossing[0] + (crossing[1] - crossing[0]) * (s / span);
                // On the front side the face itself answers for the ball. On the back only another
                // triangle at the same place, turned the other way, can.
                for (const float side : {1.0f, -1.0f}) {
                    const Vector3 ball = q + outwards * (side * kStandOff);
                    // Both questions are needed: reaches answers for the nearest grid point, which
                    // may be 0.025 off in x and in z, while isOpen tests this exact place.
                    if (!reach.reaches(ball.x, ball.z) || !reach.isOpen(ball.x, ball.z)) continue;
                    const auto near = reach.near(q.x, q.z);
                    // Picks the triangles of the same flat wall, whichever way they face. They are
                    // left out as obstacles and are the only ones that can face the ball.
                    const auto inPlane = [&](const TableTriangle* t) {
                        return std::fabs(dot(t->normal, outwards)) > 0.99f && std::fabs(dot(q - t->corners[0], t->normal)) < 1e-3f;
                    };
                    // The ball must be able to come straight in to touch the face here;
                    // in a narrow corner something else stops it first.
                    const bool blocked = std::any_of(near.begin(), near.end(), [&](const TableTriangle* t) {
                        if (inPlane(t)) return false;
                        for (const float standOff : kApproach) {
                            const Vector3 closer = q + outwards * (side * standOff);
                            // A triangle of another plane within the clearance at one of the three
                            // distances means the ball is stopped before it touches this face.
                            if (length(nearestOn(closer, t->corners) - closer) < FloorReach::kClearance) return true;
                        }
                        return false;
                    });
                    if (blocked) continue;
                    const bool faced = std::any_of(near.begin(), near.end(), [&](const TableTriangle* t) {
                        // The triangle must cover q as well as face the ball: a wall made of
                        // several triangles may face the right way elsewhere and still leave this
                        // place open from behind.
                        return inPlane(t) && dot(t->normal, outwards * side) > 0.99f && insideTriangle(q, t->corners);
                    });
                    if (faced) continue;
                    if (unfaced++ == 0) {
                        firstUnfaced = mesh.name + " at (" + std::to_string(q.x) + ", " + std::to_string(q.z) + ")";
                    }
                }
            }
        }
    }
    EXPECT_EQ(unfaced, 0) << "faces a floor ball meets from behind, the first: " << firstUnfaced;
}

// Goes through the reached floor points and keeps those where the lifting box acts alone, then
// looks for a ramp triangle over or under each in plan.
TEST(TableBuilderTest, OnlyTheRampCanLiftAFloorBall) {
    // Wherever a floor ball can be switched to the ramp's height layer (in the lifting
    // box and in neither of the boxes that put it back), the ramp must be under it:
    // anywhere else the height layer would stand it on top of walls and bumpers.
    const TableFile& table = shippedTable();
    const auto ramps = table.find("rmp");
    ASSERT_FALSE(ramps.empty());
    int stranded = 0;
    std::string first;
    for (const auto& [x, z] : floorReach().reachedPoints()) {
        const Vector3 ball{x, FloorReach::kCentreHeight, z};
        // A segment with both ends at the ball asks whether the box holds that one point.
        if (!frame::kRampLayerBox.overlapsSegment(ball, ball)) continue;
        if (frame::kFloorLayerBoxBelowRamp.overlapsSegment(ball, ball)) continue;
        if (frame::kFloorLayerBoxRampExit.overlapsSegment(ball, ball)) continue;
        const bool onRamp = std::any_of(ramps.begin(), ramps.end(), [&](const TableFileMesh* ramp) {
            for (std::size_t i = 0; i < ramp->triangles.size(); ++i) {
                auto corners = ramp->corner(i);
                // The corners are a copy, flattened to height 0 like the point, so insideTriangle
                // compares plans and the ramp's height does not matter.
                for (Vector3& corner : corners) corner.y = 0.0f;
                // Only faces that point upwards can carry a ball, so the ramp's sides and
                // underside do not count.
                if (ramp->normal(i).y > 0.5f && insideTriangle({x, 0.0f, z}, corners)) return true;
            }
            return false;
        });
        if (!onRamp && stranded++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
    }
    EXPECT_EQ(stranded, 0) << "places off the ramp where a floor ball is lifted, the first: " << first;
}

TEST(TableBuilderTest, PlungerHoldsTheNewBallAndTheDrainSpansThePlayfield) {
    const TableFile& table = shippedTable();
    const auto plungers = table.find("lau");
    ASSERT_EQ(plungers.size(), 1u);
    for (std::size_t i = 0; i < plungers[0]->triangles.size(); ++i) {
        // The plate must face straight up the table, towards the waiting ball.
        expectNear(plungers[0]->normal(i), {0.0f, 0.0f, -1.0f}, "plunger");
        for (const Vector3& corner : plungers[0]->corner(i)) {
            // The new ball (z -2.0) rolls a short way down the lane onto the plate.
            EXPECT_GT(corner.z, frame::kNewBallStart.z);
            // The plate lies less than half a unit down the lane from the ball's start: with the
            // start at z -2.0, every corner is between -2.0 and -1.5.
            EXPECT_LT(corner.z, frame::kNewBallStart.z + 0.5f);
        }
    }
    const auto drains = table.find("hol");
    ASSERT_EQ(drains.size(), 1u);
    float leftEnd = std::numeric_limits<float>::max();
    float rightEnd = std::numeric_limits<float>::lowest();
    for (std::size_t i = 0; i < drains[0]->triangles.size(); ++i) {
        expectNear(drains[0]->normal(i), {0.0f, 0.0f, -1.0f}, "drain");
        for (const Vector3& corner : drains[0]->corner(i)) {
            // Larger z is further down the table, so every corner of the drain is more than one
            // unit below the left pivot.
            EXPECT_GT(corner.z, frame::kLeftPivot.z + 1.0f) << "the drain must lie behind the flippers";
            leftEnd = std::min(leftEnd, corner.x);
            rightEnd = std::max(rightEnd, corner.x);
        }
    }
    // The ends are gathered over all corners, so only the outer reach is tested here; a hole in
    // the middle of the drain would not show.
    EXPECT_LE(leftEnd, frame::kLeftX);
    EXPECT_GE(rightEnd, 9.9f);  // up to the launcher lane's wall
}
