/*
 * Paints shapes given in table units onto a grid of float colours and converts that grid to bytes
 * at the end. Each shape supplies a bounding rectangle and a coverage function; paint turns the
 * rectangle into pixels and blends the colour in by coverage times opacity. Polygons get their
 * coverage by counting sample points, lines and rings from the distance to their edge. Since
 * shapes blend with what is already stored, the order of calls decides what ends up on top.
 */
#include "tools/tablebuilder/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {
// Samples across a pixel, each way, for a polygon's edges.
constexpr int kSamples = 4;

// Projects p onto the line and clamps to the segment, which is what rounds a stroke's ends. From
// (0,0) to (4,0), the point (6,0) gives 1.5, clamped to 1, so the distance is 2. A segment of no
// length keeps along at 0 and acts as a point.
float distanceToSegment(const PlanePoint& p, const PlanePoint& a, const PlanePoint& b) {
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float lengthSquared = abx * abx + abz * abz;
    float along = 0.0f;
    if (lengthSquared > 0.0f) along = std::clamp(((p.x - a.x) * abx + (p.z - a.z) * abz) / lengthSquared, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + along * abx), p.z - (a.z + along * abz));
}

// Even-odd test: each edge crossed to the right of the point flips the answer.
bool inside(const std::vector<PlanePoint>& outline, float x, float z) {
    bool in = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const PlanePoint& a = outline[i];
        const PlanePoint& b = outline[j];
        // Comparing with > at both ends counts a corner shared by two edges once, and skips level
        // edges, so the division never meets a zero b.z - a.z.
        if ((a.z > z) != (b.z > z) && x < a.x + (z - a.z) * (b.x - a.x) / (b.z - a.z)) in = !in;
    }
    return in;
}
}  // namespace

// nearEndZ must be the larger z, as z falls going up the table; otherwise the height's share of
// pixelSize turns negative. The canvas starts black.
Canvas::Canvas(int width, int height, float leftX, float rightX, float nearEndZ, float farEndZ)
    : columns(width), rows(height), left(leftX), right(rightX), nearZ(nearEndZ), farZ(farEndZ),
      pixelSize(((rightX - leftX) / static_cast<float>(width) + (nearEndZ - farEndZ) / static_cast<float>(height)) / 2.0f),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0.0f) {}

// Whole numbers are pixel borders and halves are middles: with 100 columns from -4 to 4, column 50
// lies at 0 and the first pixel's middle at -3.96.
PlanePoint Canvas::placeOf(float column, float row) const {
    return {left + (right - left) * column / static_cast<float>(columns), farZ + (nearZ - farZ) * row / static_cast<float>(rows)};
}

float Canvas::columnOf(float x) const { return (x - left) / (right - left) * static_cast<float>(columns); }
float Canvas::rowOf(float z) const { return (z - farZ) / (nearZ - farZ) * static_cast<float>(rows); }

// A middle exactly on the edge gives 0.5; half a pixel further in gives 1, half a pixel further
// out gives 0.
float Canvas::edgeCoverage(float distance, float reach) const {
    return std::clamp((reach - distance) / pixelSize + 0.5f, 0.0f, 1.0f);
}

template <class Coverage>
void Canvas::paint(PlanePoint low, PlanePoint high, const Rgb& colour, float opacity, Coverage coverage) {
    // The extra pixel on each side leaves room for the soft edge. Clamping to the image keeps the
    // index in range, and a shape wholly outside leaves the loops empty.
    const int firstColumn = std::max(0, static_cast<int>(std::floor(columnOf(low.x))) - 1);
    const int lastColumn = std::min(columns - 1, static_cast<int>(std::ceil(columnOf(high.x))) + 1);
    const int firstRow = std::max(0, static_cast<int>(std::floor(rowOf(low.z))) - 1);
    const int lastRow = std::min(rows - 1, static_cast<int>(std::ceil(rowOf(high.z))) + 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const float share = opacity * coverage(column, row);
            if (share <= 0.0f) continue;
            float* pixel = &pixels[index(column, row)];
            // Moves the stored value towards the colour by share: 0.2 towards 1.0 at 0.5 gives
            // 0.6.
            for (int c = 0; c < 3; ++c) pixel[c] += (colour[static_cast<std::size_t>(c)] - pixel[c]) * share;
        }
    }
}

void Canvas::fill(const std::vector<PlanePoint>& outline, const Rgb& colour, float opacity) {
    // Also protects the front() calls below from an empty outline.
    if (outline.size() < 3) return;
    PlanePoint low = outline.front(), high = outline.front();
    for (const PlanePoint& p : outline) {
        low = {std::min(low.x, p.x), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.z, p.z)};
    }
    paint(low, high, colour, opacity, [&](int column, int row) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
            for (int sx = 0; sx < kSamples; ++sx) {
                // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel each way, so 4 hits of
                // 16 give a coverage of 0.25.
                const PlanePoint p = placeOf(static_cast<float>(column) + (static_cast<float>(sx) + 0.5f) / kSamples,
                                             static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / kSamples);
                hits += inside(outline, p.x, p.z) ? 1 : 0;
            }
        }
        return static_cast<float>(hits) / (kSamples * kSamples);
    });
}

void Canvas::stroke(const PlanePoint& from, const PlanePoint& to, float width, const Rgb& colour, float opacity) {
    const float reach = width / 2.0f;
    const PlanePoint low{std::min(from.x, to.x) - reach, std::min(from.z, to.z) - reach};
    const PlanePoint high{std::max(from.x, to.x) + reach, std::max(from.z, to.z) + reach};
    paint(low, high, colour, opacity, [&](int column, int row) {
        const PlanePoint p = placeOf(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f);
        return edgeCoverage(distanceToSegment(p, from, to), reach);
    });
}

void Canvas::disc(const PlanePoint& centre, float radius, const Rgb& colour, float opacity) {
    ring(centre, 0.0f, radius, colour, opacity);
}

void Canvas::ring(const PlanePoint& centre, float inner, float outer, const Rgb& colour, float opacity) {
    paint({centre.x - outer, centre.z - outer}, {centre.x + outer, centre.z + outer}, colour, opacity,
          [&](int column, int row) {
              const PlanePoint p = placeOf(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f);
              const float distance = std::hypot(p.x - centre.x, p.z - centre.z);
              const float within = edgeCoverage(distance, outer);
              // Negating both values turns the ramp round, so coverage grows outwards from the
              // inner edge. A disc must skip this: with inner at 0, its very centre would get only
              // 0.5.
              return inner > 0.0f ? std::min(within, edgeCoverage(-distance, -inner)) : within;
          });
}

RgbImage Canvas::image() const {
    RgbImage out{columns, rows, std::vector<std::uint8_t>(pixels.size())};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Rounds to the nearest step, so 0.5 becomes 128; the clamp keeps the result within a
        // byte.
        out.rgb[i] = static_cast<std::uint8_t>(std::lround(std::clamp(pixels[i], 0.0f, 1.0f) * 255.0f));
    }
    return out;
}
