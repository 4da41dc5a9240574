#include "physics/SolidSphere.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Sines and cosines of n + 1 equal steps round a circle (halfCircle: from 0 to pi), the
// step angle taken in single precision and each value in double, then rounded: the
// old sphere's corners to the last bit. A negative n walks the circle the other way.
// The last entry is exactly the end of the walk (pi, or the start again).
struct CircleTable {
    std::vector<float> sines, cosines;
};

CircleTable circleTable(int n, bool halfCircle) {
    const int size = std::abs(n);
    const float angle = (halfCircle ? 1.0f : 2.0f) * kPi / static_cast<float>(n == 0 ? 1 : n);
    CircleTable table{std::vector<float>(static_cast<std::size_t>(size) + 1),
                      std::vector<float>(static_cast<std::size_t>(size) + 1)};
    table.sines[0] = 0.0f;
    table.cosines[0] = 1.0f;
    for (int i = 1; i < size; ++i) {
        const double at = static_cast<double>(angle * static_cast<float>(i));
        table.sines[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(at));
        table.cosines[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(at));
    }
    table.sines[static_cast<std::size_t>(size)] = halfCircle ? 0.0f : table.sines[0];
    table.cosines[static_cast<std::size_t>(size)] = halfCircle ? -1.0f : table.cosines[0];
    return table;
}

// The corners as unit normals: the +z pole, then `stacks` - 1 rings of `slices`
// corners from the top down, then the -z pole. A corner is its normal times the radius.
std::vector<float> unitCorners(int slices, int stacks) {
    const CircleTable round = circleTable(-slices, false);  // clockwise seen from +z
    const CircleTable down = circleTable(stacks, true);     // from the +z pole to the -z pole
    std::vector<float> corners = {0.0f, 0.0f, 1.0f};
    for (int i = 1; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const std::size_t si = static_cast<std::size_t>(i), sj = static_cast<std::size_t>(j);
            corners.push_back(round.cosines[sj] * down.sines[si]);
            corners.push_back(round.sines[sj] * down.sines[si]);
            corners.push_back(down.cosines[si]);
        }
    }
    corners.insert(corners.end(), {0.0f, 0.0f, -1.0f});
    return corners;
}

void sendCorner(const std::vector<float>& unit, int index, float radius) {
    const float* n = &unit[static_cast<std::size_t>(3 * index)];
    glNormal3f(n[0], n[1], n[2]);
    glVertex3f(n[0] * radius, n[1] * radius, n[2] * radius);
}

// One band's strip: for each slice the corner below, then the one above, and the
// first slice's pair again to close the band. `below` and `above` give a slice's
// corner in the ring under and over the band (a pole is one corner for every slice).
template <class Below, class Above>
void sendBand(const std::vector<float>& unit, int slices, float radius, Below below, Above above) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int j = 0; j <= slices; ++j) {
        const int slice = j == slices ? 0 : j;
        sendCorner(unit, below(slice), radius);
        sendCorner(unit, above(slice), radius);
    }
    glEnd();
}

}  // namespace

void drawSolidSphere(float radius, int slices, int stacks) {
    if (slices < 1 || stacks < 2) return;
    const std::vector<float> unit = unitCorners(slices, stacks);
    const int bottomPole = slices * (stacks - 1) + 1;
    const auto ring = [slices](int i) { return [slices, i](int j) { return 1 + i * slices + j; }; };
    sendBand(unit, slices, radius, ring(0), [](int) { return 0; });
    for (int i = 0; i < stacks - 2; ++i) sendBand(unit, slices, radius, ring(i + 1), ring(i));
    sendBand(unit, slices, radius, [bottomPole](int) { return bottomPole; }, ring(stacks - 2));
}
