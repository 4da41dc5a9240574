// The height map: layer 0 is the flat floor, layer 1 the top of the table seen from
// above, cast once by vertical rays and kept in "height.txt" between runs.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "physics/World.h"
#include "platform/DebugChannel.h"

namespace {

constexpr const char* kHeightFileName = "height.txt";
constexpr const char* kHeightTempName = "height.txt.new";  // same folder, so the rename is atomic

constexpr float kGridSpacing = 0.1f;         // units between grid nodes along x and z
constexpr float kNodesPerUnit = 10.0f;       // 1 / kGridSpacing
constexpr float kLastRow = static_cast<float>(World::kGridRows - 1);
constexpr float kLastColumn = static_cast<float>(World::kGridColumns - 1);
constexpr float kHeightClearance = 0.001f + 0.05f;  // units the ball's bottom rides above the surface
constexpr float kRayTop = 4.0f;              // rays start this high: above everything on the table
constexpr float kTieWindow = 0.001f;         // a later surface must be this much nearer to count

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

// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const char* name, std::string& bytes) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    bytes.clear();
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// Writes bytes to name through a temporary file and a rename: a crash leaves either
// the old file or the complete new one, never a short one.
bool replaceFile(const char* name, const std::string& bytes) {
    std::FILE* file = std::fopen(kHeightTempName, "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(kHeightTempName, name) == 0;
    if (!ok) std::remove(kHeightTempName);
    return ok;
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
    const float height = fx * (1 - fz) * h[nodeIndex(layer, i1, j0)] + (1 - fx) * fz * h[nodeIndex(layer, i0, j1)] +
                         (1 - fx) * (1 - fz) * h[nodeIndex(layer, i0, j0)] + fx * fz * h[nodeIndex(layer, i1, j1)];
    return theBall->radius() + height + kHeightClearance;
}

void World::loadHeightMap() {
    std::fill(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(kLayerSize), 0.0f);

    const HeightFile first = readHeightFile();
    if (first == HeightFile::Read) return;
    if (first == HeightFile::Damaged) debugWrite("height.txt is short or damaged; generating it again.\n");

    const std::string text = generateHeightFile();
    if (readHeightFile() == HeightFile::Read) return;
    // Neither readable nor writable: play on with the heights just cast.
    debugWrite("Could not write height.txt; using the generated heights.\n");
    parseHeightText(text, heights.data() + kLayerSize);
}

World::HeightFile World::readHeightFile() {
    std::string text;
    if (!readWholeFile(kHeightFileName, text)) return HeightFile::Missing;
    return parseHeightText(text, heights.data() + kLayerSize) ? HeightFile::Read : HeightFile::Damaged;
}

std::string World::generateHeightFile() const {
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
    replaceFile(kHeightFileName, text);
    return text;
}

// The height of the first surface a radius-0 ray straight down from kRayTop meets at
// (x, z); 0 when it meets none. A later mesh replaces the first contact only when it is
// more than the tie window nearer.
float World::castHeightRay(float x, float z) const {
    const Vector3 top{x, kRayTop, z};
    const Vector3 bottom{x, 0.0f, z};
    float tmin = 1.0f;
    for (const Mesh* mesh : meshTable) {
        const CollisionInfo c = mesh->collide(top, bottom, 0.0f);
        if ((tmin == 1.0f && c.t < 1.0f) || c.t < tmin - kTieWindow) tmin = c.t;
    }
    return (1 - tmin) * kRayTop;
}
