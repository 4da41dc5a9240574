// The height map: layer 0 is the flat floor, layer 1 the top of the table seen from
// above, cast once by vertical rays and kept in "height.txt" between runs.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "collision/CollisionTolerances.h"
#include "physics/World.h"
#include "platform/DebugChannel.h"
#include "platform/FileReplace.h"
#include "platform/RegularFile.h"
#include "table/TableFrame.h"

namespace {

constexpr float kGridSpacing = 0.1f;         // units between grid nodes along x and z
constexpr float kNodesPerUnit = 10.0f;       // 1 / kGridSpacing
constexpr float kLastRow = static_cast<float>(World::kGridRows - 1);
constexpr float kLastColumn = static_cast<float>(World::kGridColumns - 1);
constexpr float kRayTop = 4.0f;              // rays start this high: above everything on the table

// File layout: 8 characters of "%f" and a space per field, CR LF after each row.
constexpr size_t kFieldWidth = 8;
constexpr size_t kFieldStride = kFieldWidth + 1;
constexpr size_t kRowBytes = World::kGridColumns * kFieldStride + 2;
constexpr size_t kFileBytes = World::kGridRows * kRowBytes;  // 201,021

constexpr size_t kLayerSize = static_cast<size_t>(World::kGridRows) * World::kGridColumns;

size_t nodeIndex(int layer, int i, int j) {
    return static_cast<size_t>(layer) * kLayerSize + static_cast<size_t>(i) * World::kGridColumns +
           static_cast<size_t>(j);
}

// Clamps a grid coordinate to [0, last]; NaN and -inf land on 0, +inf on last.
float clampToGrid(float g, float last) {
    if (!(g >= 0.0f)) return 0.0f;
    return g > last ? last : g;
}

// One field: its leading decimal number, a height the rays can produce (0 to 4).
bool parseField(const char* field, float& height) {
    const auto [end, error] = std::from_chars(field, field + kFieldWidth, height);
    return error == std::errc() && end != field && height >= 0.0f && height <= kRayTop;
}

// Fills `layer` (one layer's worth of floats) from the text of a height file. False,
// with `layer` untouched, when the text is shorter than the layout, a separator is
// not where the layout puts it, or a field is not a height.
bool parseHeightText(const std::string& text, float* layer) {
    if (text.size() < kFileBytes) return false;
    std::vector<float> parsed(kLayerSize);
    for (int i = 0; i < World::kGridRows; ++i) {
        const char* row = text.data() + static_cast<size_t>(i) * kRowBytes;
        for (int j = 0; j < World::kGridColumns; ++j) {
            const char* field = row + static_cast<size_t>(j) * kFieldStride;
            if (field[kFieldWidth] != ' ') return false;
            if (!parseField(field, parsed[nodeIndex(0, i, j)])) return false;
        }
        if (row[kRowBytes - 2] != '\r' || row[kRowBytes - 1] != '\n') return false;
    }
    std::copy(parsed.begin(), parsed.end(), layer);
    return true;
}

}  // namespace

float World::heightAt(float x, float z, int layer) const {
    // Summed left to right in float: the pre-summed clearance rounds differently.
    // The ball's bottom rides the clearance and the ride height above the surface.
    return theBall->radius() + surfaceAt(x, z, layer) + table_frame::kSurfaceClearance + table_frame::kRideHeight;
}

float World::surfaceAt(float x, float z, int layer) const {
    const float gx = clampToGrid(x * kNodesPerUnit, kLastRow);
    const float gz = clampToGrid(-(z * kNodesPerUnit), kLastColumn);
    const int i0 = static_cast<int>(gx);
    const int j0 = static_cast<int>(gz);
    const float fx = gx - static_cast<float>(i0);
    const float fz = gz - static_cast<float>(j0);
    // On the last row or column the neighbour beyond has weight 0: read the edge itself.
    const int i1 = std::min(i0 + 1, kGridRows - 1);
    const int j1 = std::min(j0 + 1, kGridColumns - 1);

    const float* h = heights.data();
    return fx * (1 - fz) * h[nodeIndex(layer, i1, j0)] + (1 - fx) * fz * h[nodeIndex(layer, i0, j1)] +
           (1 - fx) * (1 - fz) * h[nodeIndex(layer, i0, j0)] + fx * fz * h[nodeIndex(layer, i1, j1)];
}

void World::loadHeightMap(const std::string& heightFile) {
    std::fill(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(kLayerSize), 0.0f);

    const char* name = heightFile.c_str();
    const HeightFile first = readHeightFile(heightFile);
    if (first == HeightFile::Read) return;
    if (first == HeightFile::Damaged) debugPrintf("%s is short or damaged; generating it again.\n", name);
    if (first == HeightFile::Refused) {
        debugPrintf("%s cannot be read and is left as it is; using heights cast from the table.\n", name);
    }

    // Writing leaves a refused file alone (see replaceFile).
    const std::string text = generateHeightFile(heightFile);
    if (first != HeightFile::Refused) {
        if (readHeightFile(heightFile) == HeightFile::Read) return;
        // Neither readable nor writable: play on with the heights just cast.
        debugPrintf("Could not write %s; using the generated heights.\n", name);
    }
    parseHeightText(text, heights.data() + kLayerSize);
}

World::HeightFile World::readHeightFile(const std::string& heightFile) {
    std::string text;
    std::string problem;
    // Read no further than the layout: a longer file is damaged, an endless one too.
    switch (readBoundedFile(heightFile.c_str(), kFileBytes, text, problem)) {
    case FileRead::read: break;
    case FileRead::tooLong: return HeightFile::Damaged;
    case FileRead::missing: return HeightFile::Missing;
    case FileRead::notRegular:
    case FileRead::unreadable: return HeightFile::Refused;
    }
    return parseHeightText(text, heights.data() + kLayerSize) ? HeightFile::Read : HeightFile::Damaged;
}

std::string World::generateHeightFile(const std::string& heightFile) const {
    std::string text;
    text.reserve(kFileBytes);
    char field[32];
    for (int i = 0; i < kGridRows; ++i) {
        const float x = static_cast<float>(i) * kGridSpacing;
        for (int j = 0; j < kGridColumns; ++j) {
            const float z = static_cast<float>(j) * -kGridSpacing;
            // A height in 0..4 always prints as at least 8 characters ("d.dddddd").
            std::snprintf(field, sizeof field, "%f", static_cast<double>(castHeightRay(x, z)));
            text.append(field, kFieldWidth);
            text.push_back(' ');
        }
        text.append("\r\n");
    }
    std::string problem;
    replaceFile(heightFile.c_str(), text, problem);  // a failure shows when the file is read back
    return text;
}

// The height of the first surface a radius-0 ray straight down from kRayTop meets at
// (x, z); 0 when it meets none. A later mesh replaces the first contact only when it is
// more than the tie window nearer.
float World::castHeightRay(float x, float z) const {
    const Vector3 top{x, kRayTop, z};
    const Vector3 bottom{x, 0.0f, z};
    float tmin = kNoContact;
    for (const Mesh* mesh : meshTable) {
        const CollisionInfo c = mesh->collide(top, bottom, 0.0f);
        if ((tmin == kNoContact && c.t < kNoContact) || c.t < tmin - kTieWindow) tmin = c.t;
    }
    return (1 - tmin) * kRayTop;
}
