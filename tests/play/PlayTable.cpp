#include "play/PlayTable.h"

#include <cmath>

#include "game/Mission.h"
#include "support/GameProcess.h"
#include "support/GlContext.h"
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
    ensureGlContext();
    copyShippedTable(folder.path());
    if (!theLevel.load("asciitest.txt")) throw std::runtime_error("the shipped table does not load");
    theGame.bindLevel(theLevel);
    theGame.addMission(makeTableMission());
    setHoleHitHandler([this] {
        ++holes;
        theGame.holeHit();
        // The checks play on for ever: a lost last ball starts the next game.
        if (theGame.isOver()) theGame.newGame();
    });
}

PlayTable::~PlayTable() { setHoleHitHandler(nullptr); }

const StepResult& PlayTable::step(bool leftHeld, bool rightHeld) {
    if (leftHeld) theGame.pressLeftFlipper();
    if (rightHeld) theGame.pressRightFlipper();
    World& world = theGame.world();
    lastStep = world.step(kGameStep);
    theGame.applyStep(lastStep);
    debug.clear();
    return lastStep;
}

void PlayTable::putAside() {
    World& world = theGame.world();
    world.setBallLayer(0);
    world.placeBall({kAsideX, 0.0f, kAsideZ});
    world.setBallVelocity({});
    for (int k = 0; k < kStepsAside; ++k) step();
}

void PlayTable::putBall(float x, float z, float vx, float vz, int layer) {
    putAside();
    World& world = theGame.world();
    world.setBallLayer(layer);
    world.placeBall({x, 0.0f, z});
    world.setBallVelocity({vx, 0.0f, vz});
}

void PlayTable::putBallKeepingFlippers(float x, float z) {
    World& world = theGame.world();
    world.setBallLayer(0);
    world.placeBall({x, 0.0f, z});
    world.setBallVelocity({});
}

bool PlayTable::isOnLauncher() const {
    const Vector3& p = ball().position();
    const float touchingZ = theLevel.launcher->boxMin().z - ball().radius();
    return p.x > kLaneWallX && p.z > touchingZ - kOnThePlate;
}
