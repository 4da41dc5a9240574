#include "play/PlayTable.h"

#include <cmath>
#include <stdexcept>

#include "support/GameProcess.h"
#include "table/MeshKinds.h"

namespace {
// The launcher lane lies right of its wall. A ball whose centre is this close to
// touching the plate is on it.
constexpr float kLaneWallX = 9.95f;
constexpr float kOnThePlate = 0.02f;
// A ball is put aside on the launcher's plate, far from both flippers, while they
// fall back to rest (60 degrees at 30 a step) and until it has rested for the five
// steps the rest test looks back over: every ball put in play then starts alike.
constexpr float kAsideX = 10.5f;
constexpr float kAsideZ = -1.95f;
constexpr int kStepsAside = 8;
}  // namespace

bool isFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

PlayTable::PlayTable() {
    copyShippedTable(folder.path());  // the textures and sounds beside the level, as the game has them
    if (!table.load((folder.path() / "asciitest.txt").string())) {
        throw std::runtime_error("the shipped table does not load");
    }
}

const StepResult& PlayTable::step(bool leftHeld, bool rightHeld) {
    const StepResult& path = table.step({leftHeld, rightHeld});
    holes += static_cast<int>(path.holes.size());
    // The checks play on for ever: a lost last ball starts the next game.
    if (table.game().isOver()) table.game().newGame();
    return path;
}

void PlayTable::putAside() {
    World& world = table.world();
    world.setBallLayer(0);
    world.placeBall({kAsideX, 0.0f, kAsideZ});
    world.setBallVelocity({});
    for (int k = 0; k < kStepsAside; ++k) step();
}

void PlayTable::putBall(float x, float z, float vx, float vz, int layer) {
    putAside();
    putBallKeepingFlippers(x, z, vx, vz, layer);
}

void PlayTable::putBallKeepingFlippers(float x, float z, float vx, float vz, int layer) {
    World& world = table.world();
    world.setBallLayer(layer);
    world.placeBall({x, 0.0f, z});
    world.setBallVelocity({vx, 0.0f, vz});
}

bool PlayTable::isOnLauncher() const {
    const Vector3& p = ball().position();
    const float touchingZ = level().launcher->boxMin().z - ball().radius();
    return p.x > kLaneWallX && p.z > touchingZ - kOnThePlate;
}
