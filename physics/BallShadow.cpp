#include "physics/BallShadow.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "physics/World.h"
#include "table/Texture.h"

namespace {
// The shadow spans this many ball radii each way from under the ball's middle; its
// darkness fades from kCoreDarkness out to nothing at its edge.
constexpr float kReach = 1.7f;
constexpr float kCoreDarkness = 0.7f;
constexpr float kCoreShare = 0.35f;  // of the reach, fully dark
constexpr int kTexels = 64;          // across the shadow's texture
// It lies this far above the highest surface under it: within the depth buffer's
// reach from the start-up view, and too little to see.
constexpr float kLift = 0.004f;
// A wall's top under the shadow's edge (the height map holds it) is no surface for it:
// only surfaces up to this much above the one under the ball's middle count.
constexpr float kSlopeAllowance = 0.05f;

// Alpha alone carries the shadow: black, as dark as the alpha says.
unsigned int shadowTexture() {
    static const unsigned int name = paintSquareTexture(kTexels, [](float u, float v) {
        const float fade = std::clamp((std::sqrt(u * u + v * v) - kCoreShare) / (1.0f - kCoreShare), 0.0f, 1.0f);
        const float smooth = 1.0f - fade * fade * (3.0f - 2.0f * fade);
        return TexelColour{0.0f, 0.0f, 0.0f, kCoreDarkness * smooth};
    });
    return name;
}

// The highest surface under the middle and the four corners of the shadow, but no
// higher above the middle's than a slope allows.
float surfaceUnder(const World& world, float x, float z, float reach, int layer) {
    const float middle = world.surfaceAt(x, z, layer);
    float highest = middle;
    for (const float dx : {-reach, reach}) {
        for (const float dz : {-reach, reach}) {
            const float corner = world.surfaceAt(x + dx, z + dz, layer);
            if (corner <= middle + kSlopeAllowance) highest = std::max(highest, corner);
        }
    }
    return highest;
}
}  // namespace

void drawBallShadow(const Ball& ball, const World& world) {
    const Vector3& centre = ball.position();
    const float reach = kReach * ball.radius();
    const float y = surfaceUnder(world, centre.x, centre.z, reach, ball.layer()) + kLift;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    beginPaintedOverlay(shadowTexture(), OverlayBlend::over);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    sendFlatSquare(centre.x, y, centre.z, reach);
    glEnd();
    glPopAttrib();
}
