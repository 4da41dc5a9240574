// Drawing the lit lamps (see TableLamps.h), built into the window's library.

#include "game/TableLamps.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "table/Material.h"
#include "table/MeshKinds.h"
#include "table/Texture.h"

namespace {
// A lit lamp's halo spans this many times its glass; it adds this share of the lamp's
// colour at its middle, fading to nothing at its edge.
constexpr float kHaloReach = 2.6f;
constexpr float kHaloStrength = 0.75f;
constexpr int kHaloTexels = 64;
// A kicking bumper's flash spans this many times its cap.
constexpr float kCapFlashReach = 1.8f;
// The lit glass and its halo are drawn over the dark glass and the floor, pulled
// towards the eye by this much of the depth buffer (factor, units).
constexpr float kOverlayOffsetFactor = -1.0f;
constexpr float kOverlayOffsetUnits = -4.0f;
// The halo lies just above the glass.
constexpr float kHaloLift = 0.002f;

unsigned int haloTexture() {
    static const unsigned int name = paintSquareTexture(kHaloTexels, [](float u, float v) {
        const float fade = std::clamp(1.0f - std::sqrt(u * u + v * v), 0.0f, 1.0f);
        return TexelColour{1.0f, 1.0f, 1.0f, fade * fade};
    });
    return name;
}

}  // namespace

void TableLamps::draw() const {
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kOverlayOffsetFactor, kOverlayOffsetUnits);
    drawGlass();
    drawHalos();
    glPopAttrib();
}

// The glass of each lit lamp again, glowing: its glow colour as emission, scaled by
// how bright the lamp is.
void TableLamps::drawGlass() const {
    for (int k = 0; k < kLampCount; ++k) {
        Mesh* mesh = lampMeshes[static_cast<std::size_t>(k)];
        const float level = levels[static_cast<std::size_t>(k)];
        if (mesh == nullptr || level <= 0.0f || mesh->material() == nullptr) continue;
        const float* glow = mesh->material()->glow;
        const float emission[4] = {glow[0] * level, glow[1] * level, glow[2] * level, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
        mesh->draw();
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kNoEmission);
}

// A halo of the lamp's colour round each lit piece of glass, added to what is there.
void TableLamps::drawHalos() const {
    beginPaintedOverlay(haloTexture(), OverlayBlend::add);
    glBegin(GL_QUADS);
    for (const Glass& glass : glasses) {
        const Mesh* mesh = lampMeshes[static_cast<std::size_t>(glass.lamp)];
        const float level = levels[static_cast<std::size_t>(glass.lamp)];
        if (level <= 0.0f || mesh->material() == nullptr) continue;
        const float* glow = mesh->material()->glow;
        glColor4f(glow[0], glow[1], glow[2], kHaloStrength * level);
        sendFlatSquare(glass.x, glass.y + kHaloLift, glass.z, kHaloReach * glass.radius);
    }
    for (const Cap& cap : caps) {
        if (!cap.lit) continue;
        const float* glow = cap.bumper->material()->glow;
        glColor4f(glow[0], glow[1], glow[2], kHaloStrength);
        sendFlatSquare(cap.x, cap.y + kHaloLift, cap.z, kCapFlashReach * cap.radius);
    }
    glEnd();
}
