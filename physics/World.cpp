/*
 * Ties a ball to a level's table and passes the game's commands on to the ball and launcher. The
 * heights start at zero; either bindLevel runs takeLevel first, then fills them from a file or
 * another world. The launcher pointer is null until then, so bind before firing.
 */
#include "physics/World.h"

#include "platform/DebugChannel.h"

World::World(Ball& ball, HoleListener holeListener)
    : theBall(&ball), holeTaken(std::move(holeListener)), heights(static_cast<size_t>(2 * kGridRows * kGridColumns), 0.0f) {
    theBall->setWorld(this);
}

void World::bindLevel(const Level& level, const std::string& heightFile) {
    takeLevel(level);
    loadHeightMap(heightFile);
}

void World::bindLevel(const Level& level, const World& boundBefore) {
    takeLevel(level);
    // The other world must have its heights loaded already, or zeros are copied.
    heights = boundBefore.heights;
}

void World::takeLevel(const Level& level) {
    resetRequested = false;
    leftPressed = false;
    rightPressed = false;
    leftFlipperAngle = 0.0f;
    rightFlipperAngle = 0.0f;

    meshTable.clear();
    debugWrite("Loaded meshes.\n");

    // Only raw pointers are kept, so the level must outlive its use here.
    for (const auto& mesh : level.meshes) meshTable.push_back(mesh.get());
    leftFlipper = level.leftFlipper;
    rightFlipper = level.rightFlipper;
    launcher = level.launcher;
    normalOfTable = level.orientation->firstTriangleNormal();
    // A cluster never holds more contacts than there are meshes: the step never grows it.
    contacts.reserve(meshTable.size());
}

World::State World::state() const {
    // Filled by position: keep State's field order, since swapped angles or flags would still
    // compile.
    return {leftFlipperAngle, rightFlipperAngle, leftPressed, rightPressed, resetRequested};
}

void World::restore(const State& state) {
    leftFlipperAngle = state.leftAngle;
    rightFlipperAngle = state.rightAngle;
    leftPressed = state.leftPressed;
    rightPressed = state.rightPressed;
    resetRequested = state.resetRequested;
}

void World::placeBall(const Vector3& position) { theBall->setPosition(position); }

void World::setBallVelocity(const Vector3& velocity) { theBall->setVelocity(velocity); }

// Mass plays no part: velocity (1, 0, 2) plus impulse (0, 0, -5) gives (1, 0, -3).
void World::addImpulse(const Vector3& impulse) { theBall->setVelocity(theBall->velocity() + impulse); }

void World::setBallLayer(int layer) { theBall->setLayer(layer); }

void World::fireLauncher(float power) { launcher->fire(power); }
