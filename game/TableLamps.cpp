/*
 * Works out from the game's state which lamps are lit, afresh each frame. bindLevel() finds the
 * lamp meshes, splits them into separate pieces of glass and measures where each halo goes.
 * follow() clears the levels and hands over to the extended or the classic rules, which light
 * single lamps. Blinks and flashes run on one frame counter; a flash starts when the mission
 * differs from the one remembered at the last follow.
 */
#include "game/TableLamps.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "game/Game.h"
#include "table/MeshKinds.h"

namespace {
// Blinking: on for half of every kBlinkFrames (about two blinks a second at 30 frames
// a second); a completed mission flashes all its lamps, on and off every
// kFlashHalfFrames, for kFlashFrames (three seconds).
constexpr int kBlinkFrames = 16;
constexpr int kFlashHalfFrames = 3;
constexpr int kFlashFrames = 90;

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
// Frames 0 to 2 are on, 3 to 5 off. The phase comes from the shared counter, not from the start of
// the flash, so a flash may begin dark.
bool flashOn(int frame) { return frame / kFlashHalfFrames % 2 == 0; }

// Triangles that share a corner belong to one piece of glass.
struct Pieces {
    // Each entry leads towards the triangle that stands for its piece; that one is its own parent,
    // which ends the walk in root().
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
            // Corners meet only when their coordinates are exactly equal. The first triangle at a
            // corner is remembered and later ones join its piece: if triangle 1 touches triangle
            // 0, parent[1] becomes 0. Joining a piece to itself changes nothing.
            const auto [found, added] = firstWithCorner.emplace(std::make_tuple(corner.x, corner.y, corner.z), i);
            if (!added) pieces.parent[static_cast<std::size_t>(pieces.root(i))] = pieces.root(found->second);
        }
    }
    std::map<int, std::vector<int>> byRoot;
    // Grouping waits until all joins are done, as roots change until then. No group is empty, so
    // bindLevel() may take the front of each.
    for (int i = 0; i < count; ++i) byRoot[pieces.root(i)].push_back(i);
    std::vector<std::vector<int>> out;
    for (auto& [root, triangles] : byRoot) out.push_back(std::move(triangles));
    return out;
}
}  // namespace

void TableLamps::bindLevel(const Level& level) {
    // Everything that points into the level bound before is dropped first.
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
                // The halo sits over the middle of the piece's box, at its top: a piece from x 0
                // to 4 and z 0 to 2 gets the middle (2, 1) and the radius 2.
                glasses.push_back({static_cast<Lamp>(k), (low.x + high.x) / 2.0f, high.y, (low.z + high.z) / 2.0f,
                                   std::max(high.x - low.x, high.z - low.z) / 2.0f});
            }
        }
    }
}

void TableLamps::follow(const Game& game) {
    ++frame;
    levels.fill(0.0f);
    // Kept for drawHalos(), which reads the material's glow of a lit cap without checking for null
    // again.
    for (Cap& cap : caps) cap.lit = cap.bumper->isLit() && cap.bumper->material() != nullptr;
    const ExtendedLamps extended = game.extendedLamps();
    if (extended.playing) {
        followExtendedGame(extended);
    } else {
        // Zero marks that no extended game is on, so the next one starts without a flash.
        lastChainPlace = 0;
        followClassicMission(game);
    }
}

void TableLamps::followExtendedGame(const ExtendedLamps& extended) {
    for (const auto& shotLamp : kShotLamps) light(shotLamp.lamp, extended.shotLit[shotIndex(shotLamp.shot)] && blinkOn(frame));
    light(Lamp::extraBall, extended.extraBallLit);
    light(Lamp::shootAgain, extended.ballSaveOn);
    for (std::size_t k = 0; k < std::size(kMultiplierLamps); ++k) {
        // A multiplier of 3 lights the first two lamps, 1 lights none.
        light(kMultiplierLamps[k], extended.multiplier >= static_cast<int>(k) + 2);
    }
    // A new mission or round flashes the row; the first follow of a game does not.
    const int chainPlace = extended.round * 100 + extended.mission;
    // Round 1, mission 5 is 105 and round 2, mission 1 is 201, so a new round counts as a change
    // even if the mission number is the same.
    if (lastChainPlace != 0 && chainPlace != lastChainPlace) chainFlashEnd = frame + kChainFlashFrames;
    lastChainPlace = chainPlace;
    for (std::size_t k = 0; k < std::size(kChainLamps); ++k) {
        const int place = static_cast<int>(k) + 1;
        // In mission 3 the lamps 1 and 2 are steady, 3 blinks, 4 and 5 are dark. A running flash
        // overrides all five.
        bool on = place < extended.mission || (place == extended.mission && blinkOn(frame));
        if (frame < chainFlashEnd) on = flashOn(frame);
        light(kChainLamps[k], on);
    }
}

void TableLamps::followClassicMission(const Game& game) {
    const Mission* current = game.currentMission();
    // "Mission completed." makes the mission no longer current.
    if (lastMission != nullptr && current == nullptr && lastMission->isComplete()) flashEnd = frame + kFlashFrames;
    // A new current mission cuts a flash short. As -1 is below every frame counted, a mission
    // found complete without a flash shows steady light.
    if (current != nullptr) flashEnd = -1;
    lastMission = current;
    // With no mission current, the first one stands in, so its completed lamps stay lit.
    const Mission* shown = current != nullptr ? current : (game.missions().empty() ? nullptr : game.missions().front().get());
    if (shown == nullptr) return;
    const std::size_t targets = std::min(shown->targets.size(), std::size(kMissionLamps));
    for (std::size_t k = 0; k < targets; ++k) {
        const bool hit = shown->targets[k].hits > 0;
        bool on = false;
        if (current != nullptr) {
            on = hit || blinkOn(frame);
        } else if (shown->isComplete()) {
            // A completion noticed at frame 100 flashes up to frame 189 and is steady from 190.
            on = frame >= flashEnd || flashOn(frame);
        }
        light(kMissionLamps[k], on);
    }
}
