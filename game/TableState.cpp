#include "game/TableState.h"

namespace {
void captureFlipper(const FlipperMesh& flipper, FlipperCorners& into) {
    flipper.copyCorners(into.corners);
    into.tip = flipper.tip();
}

// Whether the state's flippers and rules fit the level and the game's missions.
bool fits(const TableState& state, const Level& level, const Game& game) {
    std::vector<Vector3> corners;
    level.leftFlipper->copyCorners(corners);
    if (corners.size() != state.leftFlipper.corners.size()) return false;
    level.rightFlipper->copyCorners(corners);
    if (corners.size() != state.rightFlipper.corners.size()) return false;
    Game::RulesState rules;
    game.copyRules(rules);
    return rules.targetHits.size() == state.rules.targetHits.size() &&
           state.rules.currentMission < static_cast<int>(game.missions().size());
}
}  // namespace

void captureTable(const Level& level, const Game& game, TableState& into) {
    into.ball = game.world().ball().state();
    into.world = game.world().state();
    captureFlipper(*level.leftFlipper, into.leftFlipper);
    captureFlipper(*level.rightFlipper, into.rightFlipper);
    into.launcher = level.launcher->state();
    game.copyRules(into.rules);
}

bool restoreTable(const TableState& state, const Level& level, Game& game) {
    if (!fits(state, level, game)) return false;
    game.world().restoreBall(state.ball);
    game.world().restore(state.world);
    level.leftFlipper->placeCorners(state.leftFlipper.corners, state.leftFlipper.tip);
    level.rightFlipper->placeCorners(state.rightFlipper.corners, state.rightFlipper.tip);
    level.launcher->restore(state.launcher);
    game.restoreRules(state.rules);
    return true;
}
