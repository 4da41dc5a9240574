#include "app/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace {
// Each pixel is the mean of kSamples x kSamples points, which smooths the edges.
constexpr int kSamples = 4;

struct Colour {
    float r, g, b, a;
};

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kField{0.10f, 0.20f, 0.50f, 1};
constexpr Colour kRim{0.85f, 0.87f, 0.92f, 1};
constexpr Colour kFlipper{0.95f, 0.92f, 0.80f, 1};

// Shapes in a unit square, x to the right and y down, both 0 to 1.
float roundedBoxDistance(float x, float y, float half, float radius) {
    const float qx = std::max(std::fabs(x - 0.5f) - half + radius, 0.0f);
    const float qy = std::max(std::fabs(y - 0.5f) - half + radius, 0.0f);
    return std::sqrt(qx * qx + qy * qy) - radius;
}

// A flipper: a thick segment from its pivot to its tip.
bool onSegment(float x, float y, float x0, float y0, float x1, float y1, float thickness) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
    return ex * ex + ey * ey < thickness * thickness;
}

// The ball lit from the upper left: a grey sphere with a bright highlight.
Colour ballAt(float x, float y) {
    constexpr float cx = 0.5f, cy = 0.42f, radius = 0.2f;
    const float dx = (x - cx) / radius, dy = (y - cy) / radius;
    const float d2 = dx * dx + dy * dy;
    if (d2 > 1.0f) return kClear;
    const float nz = std::sqrt(1.0f - d2);
    const float light = std::clamp(-0.45f * dx - 0.45f * dy + 0.77f * nz, 0.0f, 1.0f);
    const float shine = std::pow(light, 24.0f);
    const float grey = 0.25f + 0.6f * light + 0.4f * shine;
    return {std::min(grey, 1.0f), std::min(grey, 1.0f), std::min(grey * 1.05f, 1.0f), 1};
}

Colour sampleAt(float x, float y) {
    const Colour ball = ballAt(x, y);
    if (ball.a > 0) return ball;
    if (onSegment(x, y, 0.22f, 0.74f, 0.43f, 0.84f, 0.045f)) return kFlipper;
    if (onSegment(x, y, 0.78f, 0.74f, 0.57f, 0.84f, 0.045f)) return kFlipper;
    const float edge = roundedBoxDistance(x, y, 0.47f, 0.14f);
    if (edge > 0) return kClear;
    return edge > -0.035f ? kRim : kField;
}

std::uint8_t toByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
}  // namespace

RgbaImage paintIcon(int size) {
    RgbaImage image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
    const float step = 1.0f / static_cast<float>(size * kSamples);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Colours are summed weighted by their cover, so edges do not darken.
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Colour c = sampleAt(static_cast<float>(column * kSamples + sx) * step + step / 2,
                                              static_cast<float>(row * kSamples + sy) * step + step / 2);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            const float cover = sum.a / (kSamples * kSamples);
            const float divisor = sum.a > 0 ? sum.a : 1.0f;
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((row * size + column) * 4)];
            pixel[0] = toByte(sum.r / divisor);
            pixel[1] = toByte(sum.g / divisor);
            pixel[2] = toByte(sum.b / divisor);
            pixel[3] = toByte(cover);
        }
    }
    return image;
}
