#include "physics/ChromeReflection.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "table/Texture.h"

namespace {
using Colour = std::array<float, 3>;

constexpr int kTexels = 128;  // across the sphere map
// The room, by how far up (y of the reflected ray, -1 to 1) a direction looks.
constexpr Colour kZenith{1.0f, 1.0f, 1.0f};
constexpr Colour kSkyLow{0.55f, 0.62f, 0.75f};
constexpr Colour kHorizon{0.3f, 0.3f, 0.36f};
constexpr Colour kFloorNear{0.45f, 0.55f, 0.85f};
constexpr Colour kFloorFar{0.22f, 0.26f, 0.55f};
constexpr float kHorizonBand = 0.12f;  // half its width in y
// Two windows up to the left and the right, whose bright panes the ball shows as
// highlights: x from, x to and y from, y to of the reflected ray.
constexpr float kWindows[2][4] = {{-0.75f, -0.35f, 0.45f, 0.85f}, {0.3f, 0.6f, 0.55f, 0.8f}};
constexpr Colour kWindow{1.0f, 1.0f, 1.0f};
constexpr Colour kWindowFrame{0.35f, 0.35f, 0.4f};
constexpr float kFrame = 0.05f;  // between a window's panes

Colour mix(const Colour& a, const Colour& b, float share) {
    return {a[0] + (b[0] - a[0]) * share, a[1] + (b[1] - a[1]) * share, a[2] + (b[2] - a[2]) * share};
}

Colour roomSeenAlong(float x, float y) {
    for (const auto& window : kWindows) {
        if (x < window[0] || x > window[1] || y < window[2] || y > window[3]) continue;
        const float middleX = (window[0] + window[1]) / 2.0f;
        const float middleY = (window[2] + window[3]) / 2.0f;
        const bool onFrame = std::fabs(x - middleX) < kFrame / 2.0f || std::fabs(y - middleY) < kFrame / 2.0f;
        return onFrame ? kWindowFrame : kWindow;
    }
    if (y > kHorizonBand) return mix(kSkyLow, kZenith, (y - kHorizonBand) / (1.0f - kHorizonBand));
    if (y > -kHorizonBand) return kHorizon;
    return mix(kFloorFar, kFloorNear, (-y - kHorizonBand) / (1.0f - kHorizonBand));
}

// Texel (u, v) of a sphere map shows the ray that leaves the eye straight ahead
// (along -z) and bounces off the sphere where its normal is (u, v, sqrt(1 - u² - v²)).
unsigned int chromeTexture() {
    static const unsigned int name = paintSquareTexture(kTexels, [](float u, float v) {
        const float nz = std::sqrt(std::max(0.0f, 1.0f - u * u - v * v));
        const Colour colour = roomSeenAlong(2.0f * nz * u, 2.0f * nz * v);
        return TexelColour{colour[0], colour[1], colour[2], 1.0f};
    });
    return name;
}
}  // namespace

void beginChromeReflection() {
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_LIGHTING_BIT);
    glBindTexture(GL_TEXTURE_2D, chromeTexture());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    // Highlights come after the map, as on metal: they are not darkened by it.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
}

void endChromeReflection() { glPopAttrib(); }
