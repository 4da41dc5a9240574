/*
 * Copies the changing state of a table out of a game and puts it back. Capturing reaches the ball,
 * the flippers and the launcher through the game's world; restoring first checks that the state
 * fits, then writes the meshes through the level.
 */
#include "game/TableState.h"

namespace {
void captureFlipper(const FlipperMesh& flipper, FlipperCorners& into) {
    flipper.copyCorners(into.corners);
    into.tip = flipper.tip();
}

// Whether the state's flippers fit the level's.
bool fitsFlippers(const TableState& state, const Level& level) {
    std::vector<Vector3> corners;
    level.leftFlipper->copyCorners(corners);
    if (corners.size() != state.leftFlipper.corners.size()) return false;
    level.rightFlipper->copyCorners(corners);
    return corners.size() == state.rightFlipper.corners.size();
}
}  // namespace

void captureTable(const Game& game, TableState& into) {
    const World& world = game.world();
    into.ball = world.ball().state();
    into.world = world.state();
    captureFlipper(*world.leftFlipperMesh(), into.leftFlipper);
    captureFlipper(*world.rightFlipperMesh(), into.rightFlipper);
    into.launcher = world.launcherMesh()->state();
    game.copyRules(into.rules);
}

bool restoreTable(const TableState& state, const Level& level, Game& game) {
    // The rules check their own fit, and change nothing when they refuse.
    if (!fitsFlippers(state, level) || !game.restoreRules(state.rules)) return false;
    // The flipper check had to come before restoreRules, which changes the game when it accepts.
    // No step from here on returns early, so a state is put back whole or not at all.
    game.world().restoreBall(state.ball);
    game.world().restore(state.world);
    level.leftFlipper->placeCorners(state.leftFlipper.corners, state.leftFlipper.tip);
    level.rightFlipper->placeCorners(state.rightFlipper.corners, state.rightFlipper.tip);
    level.launcher->restore(state.launcher);
    return true;
}
