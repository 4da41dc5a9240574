/*
 * Floods a fine grid with the places a floor ball's centre can get to, and answers later questions
 * from the marks. The constructor first copies the blocking triangles, then files each one's
 * number in the coarse buckets near its plan, and last fills from each start. That order matters,
 * because every step of a fill asks isOpen, which looks in a single bucket. The coarse and fine
 * grids share one corner and differ only in spacing, with rows counted from high z to low.
 */
#include "tools/FloorReach.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {
// The grid covers the playfield (x 0 to 11, z 0 to -20) and half a unit around it, so
// that a ball escaping the table would be seen.
constexpr float kLowX = -0.5f;
constexpr float kHighX = 11.5f;
constexpr float kHighZ = 0.5f;
constexpr float kLowZ = -20.5f;
constexpr float kBucketSize = 0.5f;
constexpr int kBucketColumns = static_cast<int>((kHighX - kLowX) / kBucketSize);
constexpr int kBucketRows = static_cast<int>((kHighZ - kLowZ) / kBucketSize);

// The clamp gives a place outside the grid the nearest border bucket, so no index runs out of
// range.
int bucketColumn(float x) { return std::clamp(static_cast<int>((x - kLowX) / kBucketSize), 0, kBucketColumns - 1); }
int bucketRow(float z) { return std::clamp(static_cast<int>((kHighZ - z) / kBucketSize), 0, kBucketRows - 1); }
}  // namespace

FloorReach::FloorReach(const TableFile& level, const std::vector<std::array<float, 2>>& starts)
    : buckets(static_cast<std::size_t>(kBucketColumns * kBucketRows)) {
    for (const TableFileMesh& mesh : level.meshes) {
        if (mesh.kind == "rmp" || mesh.isGate()) continue;
        // The copy keeps a pointer to its mesh inside level, so level must outlive this object.
        for (std::size_t i = 0; i < mesh.triangles.size(); ++i) triangles.push_back({mesh.corner(i), mesh.normal(i), &mesh});
    }
    // A triangle is filed half a unit beyond its plan. That is more than kClearance, so one bucket
    // holds everything that could block a ball centred in it.
    constexpr float kBucketReach = 0.5f;
    for (std::size_t n = 0; n < triangles.size(); ++n) {
        const auto& corners = triangles[n].corners;
        const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x});
        const auto [minZ, maxZ] = std::minmax({corners[0].z, corners[1].z, corners[2].z});
        for (int i = bucketColumn(minX - kBucketReach); i <= bucketColumn(maxX + kBucketReach); ++i) {
            for (int j = bucketRow(maxZ + kBucketReach); j <= bucketRow(minZ - kBucketReach); ++j) {
                buckets[static_cast<std::size_t>(j * kBucketColumns + i)].push_back(static_cast<int>(n));
            }
        }
    }
    // Rounded, not cut off: 12 / 0.05 may come out just under 240 in floats, which would lose a
    // column.
    columns = static_cast<int>(std::lround((kHighX - kLowX) / kSpacing));
    rows = static_cast<int>(std::lround((kHighZ - kLowZ) / kSpacing));
    reached.assign(static_cast<std::size_t>(columns * rows), 0);
    for (const auto& start : starts) fillFrom(column(start[0]), row(start[1]));
}

int FloorReach::column(float x) const { return std::clamp(static_cast<int>((x - kLowX) / kSpacing), 0, columns - 1); }
int FloorReach::row(float z) const { return std::clamp(static_cast<int>((kHighZ - z) / kSpacing), 0, rows - 1); }
// Gives the middle of a cell: column 0 runs from x -0.5 to -0.45 and answers -0.475.
float FloorReach::xOf(int i) const { return kLowX + (static_cast<float>(i) + 0.5f) * kSpacing; }
float FloorReach::zOf(int j) const { return kHighZ - (static_cast<float>(j) + 0.5f) * kSpacing; }

const std::vector<int>& FloorReach::bucketAt(float x, float z) const {
    return buckets[static_cast<std::size_t>(bucketRow(z) * kBucketColumns + bucketColumn(x))];
}

std::vector<const TableTriangle*> FloorReach::near(float x, float z) const {
    std::vector<const TableTriangle*> found;
    for (int n : bucketAt(x, z)) found.push_back(&triangles[static_cast<std::size_t>(n)]);
    return found;
}

// The distance is taken in space, so a floor at height 0 lies 0.261 away and does not close the
// place.
bool FloorReach::isOpen(float x, float z) const {
    const Vector3 centre{x, kCentreHeight, z};
    for (int n : bucketAt(x, z)) {
        const Vector3 nearest = nearestOn(centre, triangles[static_cast<std::size_t>(n)].corners);
        if (length(nearest - centre) < kClearance) return false;
    }
    return true;
}

// Cells are marked when taken out, so one may wait several times but spreads only once. A closed
// start marks nothing, and a second start inside a filled region ends at once.
void FloorReach::fillFrom(int startColumn, int startRow) {
    std::deque<std::array<int, 2>> waiting{{startColumn, startRow}};
    while (!waiting.empty()) {
        const auto [i, j] = waiting.front();
        waiting.pop_front();
        if (i < 0 || j < 0 || i >= columns || j >= rows) continue;
        char& mark = reached[static_cast<std::size_t>(j * columns + i)];
        if (mark != 0 || !isOpen(xOf(i), zOf(j))) continue;
        mark = 1;
        waiting.push_back({i + 1, j});
        waiting.push_back({i - 1, j});
        waiting.push_back({i, j + 1});
        waiting.push_back({i, j - 1});
    }
}

bool FloorReach::reaches(float x, float z) const {
    return reached[static_cast<std::size_t>(row(z) * columns + column(x))] != 0;
}

std::vector<std::array<float, 2>> FloorReach::reachedPoints() const {
    std::vector<std::array<float, 2>> points;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            if (reached[static_cast<std::size_t>(j * columns + i)] != 0) points.push_back({xOf(i), zOf(j)});
        }
    }
    return points;
}
