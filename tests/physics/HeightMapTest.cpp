#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <functional>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "physics/FixtureTable.h"
#include "physics/World.h"
#include "platform/DebugChannel.h"
#include "support/TempDir.h"

namespace {

constexpr float kRadius = 0.21f;
constexpr float kRide = kRadius + 0.051f;  // the ball's centre above the surface
constexpr float kSurfaceTolerance = 5e-6f;  // units: frames off the GL stack, and 6 decimals
constexpr size_t kRowBytes = 201 * 9 + 2;
constexpr size_t kFileBytes = 111 * kRowBytes;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const char* const kDamagedLine = "height.txt is short or damaged; generating it again.\n";

// A horizontal rectangle at `height` from (x0, z0) to (x1, z1), facing up or down.
void addRectangle(Level& level, float x0, float z0, float x1, float z1, float height, float facingY) {
    TriangleList rectangle;
    fixture::addQuad(rectangle, {x0, height, z0}, {x1, height, z0}, {x1, height, z1}, {x0, height, z1},
                     {0.0f, facingY, 0.0f});
    fixture::addMesh<Mesh>(level, std::move(rectangle), "Rectangle");
}

// Rectangles whose edges, diagonals included, pass between the grid nodes: one up at
// 2.5 around node (15, 15), one down at 3 around (35, 15), and up-facing ones over
// each corner of the grid.
Level squaresTable() {
    Level level;
    addRectangle(level, 1.05f, -1.05f, 2.05f, -2.35f, 2.5f, 1.0f);
    addRectangle(level, 3.05f, -1.05f, 4.05f, -2.35f, 3.0f, -1.0f);
    addRectangle(level, -0.5f, 0.5f, 0.55f, -0.85f, 0.5f, 1.0f);
    addRectangle(level, 10.55f, -19.25f, 11.5f, -20.5f, 1.0f, 1.0f);
    fixture::addOrientation(level);
    return level;
}

std::string field(const std::string& file, int i, int j) { return file.substr(i * kRowBytes + j * 9, 8); }

bool isField(const std::string& file, size_t at) {
    if (!std::isdigit(static_cast<unsigned char>(file[at])) || file[at + 1] != '.' || file[at + 8] != ' ') return false;
    for (size_t k = 2; k < 8; ++k)
        if (!std::isdigit(static_cast<unsigned char>(file[at + k]))) return false;
    return true;
}

class HeightMap : public testing::Test {
protected:
    void SetUp() override {
        level = squaresTable();
    }

    void bind() { world.bindLevel(level, "height.txt"); }

    DebugCapture debug;
    ScopedTempDir folder;
    Level level;
    Ball ball{{10.3f, 0.0f, -2.5f}, {}, kRadius};
    World world{ball};
};

TEST_F(HeightMap, GeneratedFileHasTheFixedLayout) {
    bind();
    const std::string file = folder.read("height.txt");

    ASSERT_EQ(file.size(), kFileBytes);
    for (size_t row = 0; row < 111; ++row) {
        for (size_t column = 0; column < 201; ++column) ASSERT_TRUE(isField(file, row * kRowBytes + column * 9));
        ASSERT_EQ(file.substr(row * kRowBytes + kRowBytes - 2, 2), "\r\n");
    }
    // A ray registers a face only 0.001 beyond it. The faces' frames come off the GL
    // matrix stack, a few float steps from exact: the sixth decimal may be a little low.
    EXPECT_NEAR(std::stof(field(file, 15, 15)), 2.499f, kSurfaceTolerance);
    EXPECT_NEAR(std::stof(field(file, 3, 3)), 0.499f, kSurfaceTolerance);
    EXPECT_NEAR(std::stof(field(file, 108, 198)), 0.999f, kSurfaceTolerance);
    EXPECT_EQ(field(file, 35, 15), "0.000000");  // a face turned down is not met from above
    EXPECT_EQ(field(file, 50, 100), "0.000000");
    EXPECT_FALSE(std::filesystem::exists("height.txt.new"));
    EXPECT_EQ(debug.text(), "Loaded meshes.\n");
}

struct HeightCase {
    float x, z;
    int layer;
    float surface;
};

TEST_F(HeightMap, HeightAtBlendsNodesAndClampsToTheGrid) {
    bind();
    const HeightCase cases[] = {
        {5.0f, -10.0f, 0, 0.0f},       // the flat floor
        {1.5f, -1.5f, 0, 0.0f},        // layer 0 ignores the table
        {1.5f, -1.5f, 1, 2.499f},      // on a node
        {1.05f, -1.5f, 1, 1.2495f},    // half-way between an empty node and a raised one
        {-3.0f, 5.0f, 1, 0.499f},      // before the grid: its first node
        {kNaN, kNaN, 1, 0.499f},       // no number: the first node
        {-kInf, kInf, 1, 0.499f},
        {11.0f, -20.0f, 1, 0.999f},    // the last node
        {50.0f, -99.0f, 1, 0.999f},
        {kInf, -kInf, 1, 0.999f},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " z " << c.z << " layer " << c.layer);
        EXPECT_NEAR(world.heightAt(c.x, c.z, c.layer), kRide + c.surface, kSurfaceTolerance);
    }
}

TEST_F(HeightMap, ExistingFileIsReadAsWritten) {
    bind();
    std::string file = folder.read("height.txt");
    file.replace(50 * kRowBytes + 100 * 9, 8, "3.250000");  // node (5, -10)
    folder.write("height.txt", file);
    debug.clear();

    bind();

    EXPECT_NEAR(world.heightAt(5.0f, -10.0f, 1), kRide + 3.25f, kSurfaceTolerance);
    EXPECT_NEAR(world.heightAt(1.5f, -1.5f, 1), kRide + 2.499f, kSurfaceTolerance);
    EXPECT_EQ(folder.read("height.txt"), file);
    EXPECT_EQ(debug.text(), "Loaded meshes.\n");
}

TEST_F(HeightMap, DamagedFileIsGeneratedAgain) {
    bind();
    const std::string good = folder.read("height.txt");
    std::string notANumber = good, outOfRange = good, bareLineFeeds;
    notANumber.replace(3 * kRowBytes + 7 * 9, 8, "abcdefgh");
    outOfRange.replace(3 * kRowBytes + 7 * 9, 8, "9.000000");
    for (char c : good)
        if (c != '\r') bareLineFeeds.push_back(c);
    const std::pair<const char*, std::string> damaged[] = {
        {"short", good.substr(0, 1000)},
        {"empty", ""},
        {"not a number", notANumber},
        {"out of range", outOfRange},
        {"bare line feeds", bareLineFeeds},
        {"longer than the layout", good + "0.000000 "},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        folder.write("height.txt", bytes);
        debug.clear();

        bind();

        EXPECT_EQ(debug.text(), std::string("Loaded meshes.\n") + kDamagedLine);
        EXPECT_EQ(folder.read("height.txt"), good);
        EXPECT_NEAR(world.heightAt(1.5f, -1.5f, 1), kRide + 2.499f, kSurfaceTolerance);
    }
}

// Whatever stands in the file's place that is not a file (a FIFO would block an
// ordinary open, /dev/zero never ends) is neither read nor written over: the game
// plays on the heights it cast.
TEST_F(HeightMap, ANonFileInItsPlaceIsLeftAloneAndTheCastHeightsAreUsed) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"directory", [] { std::filesystem::create_directory("height.txt"); }},
        {"fifo", [] { mkfifo("height.txt", 0644); }},
        {"endless device", [] { std::filesystem::create_symlink("/dev/zero", "height.txt"); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all("height.txt");
        make();
        const auto kind = std::filesystem::symlink_status("height.txt").type();
        debug.clear();

        bind();

        EXPECT_EQ(debug.text(), "Loaded meshes.\nheight.txt cannot be read and is left as it is; using heights cast "
                                "from the table.\n");
        EXPECT_NEAR(world.heightAt(1.5f, -1.5f, 1), kRide + 2.499f, kSurfaceTolerance);
        EXPECT_NEAR(world.heightAt(11.0f, -20.0f, 1), kRide + 0.999f, kSurfaceTolerance);
        EXPECT_EQ(std::filesystem::symlink_status("height.txt").type(), kind);
        EXPECT_FALSE(std::filesystem::exists("height.txt.new"));
    }
}

// Nothing can be written (here the temporary file's place is taken, as an unwritable
// folder would refuse it): the heights just cast are played on.
TEST_F(HeightMap, AFileThatCannotBeWrittenLeavesTheCastHeightsInMemory) {
    std::filesystem::create_directory("height.txt.new");

    bind();

    EXPECT_EQ(debug.text(), "Loaded meshes.\nCould not write height.txt; using the generated heights.\n");
    EXPECT_NEAR(world.heightAt(1.5f, -1.5f, 1), kRide + 2.499f, kSurfaceTolerance);
    EXPECT_FALSE(std::filesystem::exists("height.txt"));
}

// The ball rides radius + h + 0.001 + 0.05 above the surface, added in that order in
// float; the pre-summed 0.051 rounds a quarter of the heights one float step apart.
TEST_F(HeightMap, HeightAtAddsTheClearancesOneAfterTheOther) {
    bind();
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    // The floor: 0.261000007, where the pre-summed clearance gives 0.260999978.
    ASSERT_NE(bits(0.261000007f), bits(0.260999978f));
    EXPECT_EQ(bits(world.heightAt(5.0f, -10.0f, 0)), bits(0.261000007f));
    // On grid nodes of the table the height is the node's value as the file holds it.
    const std::string file = folder.read("height.txt");
    for (const auto& [i, j] : {std::pair{15, 15}, std::pair{5, 5}, std::pair{110, 200}, std::pair{0, 0}}) {
        const float node = std::stof(field(file, i, j));
        const float x = static_cast<float>(i) * 0.1f;
        const float z = static_cast<float>(j) * -0.1f;
        EXPECT_EQ(bits(world.heightAt(x, z, 1)), bits(kRadius + node + 0.001f + 0.05f)) << i << ", " << j;
    }
}


// A floor rising up the table (y = 0.5 + 0.05 x - 0.03 z) over the whole grid and a
// cell beyond, cut into square cells of `cell` units (0.1 over a power of two), two
// triangles each: its corners fall exactly on the grid's nodes, its edges run exactly
// through them, and the rays meet it there.
TriangleList slopedFloor(float cell) {
    auto point = [cell](int i, int k) {
        const float x = cell * static_cast<float>(i);
        const float z = -cell * static_cast<float>(k);
        return Vector3{x, 0.5f + 0.05f * x - 0.03f * z, z};
    };
    const int cellsX = static_cast<int>(std::lround(11.0f / cell));
    const int cellsZ = static_cast<int>(std::lround(20.0f / cell));
    TriangleList floor;
    for (int k = -1; k <= cellsZ; ++k) {
        for (int i = -1; i <= cellsX; ++i) {
            fixture::addQuad(floor, point(i, k), point(i + 1, k), point(i + 1, k + 1), point(i, k + 1),
                             {0.0f, 1.0f, 0.0f});
        }
    }
    return floor;
}

TEST_F(HeightMap, AFinelyCutSlopedFloorReadsItsSurfaceAtEveryNode) {
    constexpr float kOnTheSurface = 0.0011f;  // units: the margin, and six decimals
    for (const float cell : {0.1f, 0.05f}) {
        SCOPED_TRACE(cell);
        std::filesystem::remove("height.txt");
        level = Level{};
        fixture::addMesh<Mesh>(level, slopedFloor(cell), "Floor");
        fixture::addOrientation(level);
        bind();
        int offTheSurface = 0;  // holes, and nodes the rays met at a wrong height
        for (int i = 0; i < 111; ++i) {
            for (int j = 0; j < 201; ++j) {
                const float x = 0.1f * static_cast<float>(i);
                const float z = -0.1f * static_cast<float>(j);
                const float surface = 0.5f + 0.05f * x - 0.03f * z;
                // Inside a face the ray registers 0.001 beyond the surface, on an edge or a
                // corner 0.001 before it (the capsule and sphere of radius 0 - margin).
                if (!(std::fabs(world.heightAt(x, z, 1) - kRide - surface) < kOnTheSurface)) ++offTheSurface;
            }
        }
        EXPECT_EQ(0, offTheSurface);
    }
}

}  // namespace
