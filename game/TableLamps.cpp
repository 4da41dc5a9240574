#include "game/TableLamps.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "game/Game.h"
#include "table/MeshKinds.h"
#include "table/Texture.h"

namespace {
// Blinking: on for half of every kBlinkFrames (about two blinks a second at 30 frames
// a second); a completed mission flashes all its lamps, on and off every
// kFlashHalfFrames, for kFlashFrames (three seconds).
constexpr int kBlinkFrames = 16;
constexpr int kFlashHalfFrames = 3;
constexpr int kFlashFrames = 90;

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

constexpr float kNoEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// The mission's targets in order, and the lamp each lights.
constexpr Lamp kMissionLamps[] = {Lamp::band1, Lamp::band2, Lamp::band3, Lamp::standupTarget};
// The extended game's shots that have a lamp, and the lamp.
constexpr struct {
    Shot shot;
    Lamp lamp;
} kShotLamps[] = {{Shot::band1, Lamp::band1},          {Shot::band2, Lamp::band2},
                  {Shot::band3, Lamp::band3},          {Shot::popBumper, Lamp::popBumpers},
                  {Shot::slingshot, Lamp::slingshots}, {Shot::standupTarget, Lamp::standupTarget},
                  {Shot::rampRide, Lamp::rampRide},    {Shot::bumperLane, Lamp::bumperLane}};
constexpr Lamp kMultiplierLamps[] = {Lamp::multiplier2, Lamp::multiplier3, Lamp::multiplier4, Lamp::multiplier5};
constexpr Lamp kChainLamps[] = {Lamp::mission1, Lamp::mission2, Lamp::mission3, Lamp::mission4, Lamp::mission5};
constexpr int kChainFlashFrames = 45;  // a second and a half of the mission row flashing

bool blinkOn(int frame) { return frame % kBlinkFrames < kBlinkFrames / 2; }
bool flashOn(int frame) { return frame / kFlashHalfFrames % 2 == 0; }

unsigned int haloTexture() {
    static const unsigned int name = paintSquareTexture(kHaloTexels, [](float u, float v) {
        const float fade = std::clamp(1.0f - std::sqrt(u * u + v * v), 0.0f, 1.0f);
        return TexelColour{1.0f, 1.0f, 1.0f, fade * fade};
    });
    return name;
}

// Triangles that share a corner belong to one piece of glass.
struct Pieces {
    std::vector<int> parent;
    int root(int i) {
        while (parent[static_cast<std::size_t>(i)] != i) i = parent[static_cast<std::size_t>(i)];
        return i;
    }
};

std::vector<std::vector<int>> piecesOf(const Mesh& mesh) {
    const int count = mesh.triangleCount();
    Pieces pieces{std::vector<int>(static_cast<std::size_t>(count))};
    for (int i = 0; i < count; ++i) pieces.parent[static_cast<std::size_t>(i)] = i;
    std::map<std::tuple<float, float, float>, int> firstWithCorner;
    for (int i = 0; i < count; ++i) {
        for (const Vector3& corner : mesh.triangle(i).corners) {
            const auto [found, added] = firstWithCorner.emplace(std::make_tuple(corner.x, corner.y, corner.z), i);
            if (!added) pieces.parent[static_cast<std::size_t>(pieces.root(i))] = pieces.root(found->second);
        }
    }
    std::map<int, std::vector<int>> byRoot;
    for (int i = 0; i < count; ++i) byRoot[pieces.root(i)].push_back(i);
    std::vector<std::vector<int>> out;
    for (auto& [root, triangles] : byRoot) out.push_back(std::move(triangles));
    return out;
}
}  // namespace

void TableLamps::bindLevel(const Level& level) {
    lampMeshes.fill(nullptr);
    levels.fill(0.0f);
    glasses.clear();
    caps.clear();
    for (const std::unique_ptr<Mesh>& mesh : level.meshes) {
        if (const auto* bumper = dynamic_cast<const BumperMesh*>(mesh.get())) {
            const Vector3& low = bumper->boxMin();
            const Vector3& high = bumper->boxMax();
            caps.push_back({bumper, (low.x + high.x) / 2.0f, high.y, (low.z + high.z) / 2.0f,
                            std::max(high.x - low.x, high.z - low.z) / 2.0f, false});
        }
        for (int k = 0; k < kLampCount; ++k) {
            if (mesh->name() != kLampMeshNames[static_cast<std::size_t>(k)]) continue;
            lampMeshes[static_cast<std::size_t>(k)] = mesh.get();
            for (const std::vector<int>& piece : piecesOf(*mesh)) {
                Vector3 low = mesh->triangle(piece.front()).corners[0], high = low;
                for (int i : piece) {
                    for (const Vector3& corner : mesh->triangle(i).corners) {
                        low = {std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z)};
                        high = {std::max(high.x, corner.x), std::max(high.y, corner.y), std::max(high.z, corner.z)};
                    }
                }
                glasses.push_back({static_cast<Lamp>(k), (low.x + high.x) / 2.0f, high.y, (low.z + high.z) / 2.0f,
                                   std::max(high.x - low.x, high.z - low.z) / 2.0f});
            }
        }
    }
}

void TableLamps::follow(const Game& game) {
    ++frame;
    levels.fill(0.0f);
    for (Cap& cap : caps) cap.lit = cap.bumper->isLit() && cap.bumper->material() != nullptr;
    const ExtendedLamps extended = game.extendedLamps();
    if (extended.playing) {
        followExtendedGame(extended);
    } else {
        lastChainPlace = 0;
        followClassicMission(game);
    }
}

void TableLamps::followExtendedGame(const ExtendedLamps& extended) {
    for (const auto& shotLamp : kShotLamps) light(shotLamp.lamp, extended.shotLit[shotIndex(shotLamp.shot)] && blinkOn(frame));
    light(Lamp::extraBall, extended.extraBallLit);
    light(Lamp::shootAgain, extended.ballSaveOn);
    for (std::size_t k = 0; k < std::size(kMultiplierLamps); ++k) {
        light(kMultiplierLamps[k], extended.multiplier >= static_cast<int>(k) + 2);
    }
    // A new mission or round flashes the row; the first follow of a game does not.
    const int chainPlace = extended.round * 100 + extended.mission;
    if (lastChainPlace != 0 && chainPlace != lastChainPlace) chainFlashEnd = frame + kChainFlashFrames;
    lastChainPlace = chainPlace;
    for (std::size_t k = 0; k < std::size(kChainLamps); ++k) {
        const int place = static_cast<int>(k) + 1;
        bool on = place < extended.mission || (place == extended.mission && blinkOn(frame));
        if (frame < chainFlashEnd) on = flashOn(frame);
        light(kChainLamps[k], on);
    }
}

void TableLamps::followClassicMission(const Game& game) {
    const Mission* current = game.currentMission();
    // "Mission completed." makes the mission no longer current.
    if (lastMission != nullptr && current == nullptr && lastMission->isComplete()) flashEnd = frame + kFlashFrames;
    if (current != nullptr) flashEnd = -1;
    lastMission = current;
    const Mission* shown = current != nullptr ? current : (game.missions().empty() ? nullptr : game.missions().front().get());
    if (shown == nullptr) return;
    const std::size_t targets = std::min(shown->targets.size(), std::size(kMissionLamps));
    for (std::size_t k = 0; k < targets; ++k) {
        const bool hit = shown->targets[k].hits > 0;
        bool on = false;
        if (current != nullptr) {
            on = hit || blinkOn(frame);
        } else if (shown->isComplete()) {
            on = frame >= flashEnd || flashOn(frame);
        }
        light(kMissionLamps[k], on);
    }
}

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
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, haloTexture());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBegin(GL_QUADS);
    for (const Glass& glass : glasses) {
        const Mesh* mesh = lampMeshes[static_cast<std::size_t>(glass.lamp)];
        const float level = levels[static_cast<std::size_t>(glass.lamp)];
        if (level <= 0.0f || mesh->material() == nullptr) continue;
        const float* glow = mesh->material()->glow;
        glColor4f(glow[0], glow[1], glow[2], kHaloStrength * level);
        sendHalo(glass.x, glass.y + kHaloLift, glass.z, kHaloReach * glass.radius);
    }
    for (const Cap& cap : caps) {
        if (!cap.lit) continue;
        const float* glow = cap.bumper->material()->glow;
        glColor4f(glow[0], glow[1], glow[2], kHaloStrength);
        sendHalo(cap.x, cap.y + kHaloLift, cap.z, kCapFlashReach * cap.radius);
    }
    glEnd();
}

void TableLamps::sendHalo(float x, float y, float z, float reach) {
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x - reach, y, z + reach);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x + reach, y, z + reach);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x + reach, y, z - reach);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x - reach, y, z - reach);
}
