/*
 * Steps one table through a whole extended game, with the policy choosing the keys and each step's
 * outcome feeding the stillness count, the give-up limit and the next launch. The policy and the
 * launch speeds draw from one generator seeded by the plan, so changing the order of draws changes
 * the game a seed gives. The record's results are filled in after the loop, for given-up games
 * too.
 */
#include "tools/tablecheck/GameRun.h"

#include <random>

#include "tools/tablecheck/ScoreStillness.h"

namespace {
constexpr float kStillSpeed = 0.01f;  // units/s: a ball slower than this rests on the plate
}  // namespace

GameRecord playExtendedGame(TablePlay& table, const CheckPlan& check, const GamePlan& plan) {
    GameRecord record;
    record.policy = plan.policyIndex;
    record.game = plan.game;
    record.seed = plan.seed;

    table.newBall();
    Game& game = table.game();
    game.newExtendedGame();
    std::mt19937 random(plan.seed);
    std::uniform_real_distribution<float> launchSpeed(check.launchLow, check.launchHigh);
    Policy policy(plan.policy, table.level(), table.world().tableNormal(), random);
    ScoreStillness stillness;
    const int stepLimit = static_cast<int>(check.ballSeconds * TablePlay::kStepsPerSecond);

    bool inPlay = false;
    int sinceLaunchOrHole = 0;
    while (!game.isOver()) {
        const StepResult& path = table.step(policy.next(table.world()));
        if (!path.launches.empty()) inPlay = true;
        if (table.drained()) inPlay = false;
        const bool fresh = !path.launches.empty() || table.drained();
        // Restarting at a launch or a drain makes the limit apply to one ball or one wait for a
        // launch, not to the whole game.
        sinceLaunchOrHole = fresh ? 0 : sinceLaunchOrHole + 1;
        stillness.step(inPlay, game.player().score());
        if (sinceLaunchOrHole > stepLimit) {
            record.givenUp = true;
            break;
        }
        if (table.touchedLauncher() && length(table.ball().velocity()) < kStillSpeed) {
            game.launch(launchSpeed(random));
        }
    }
    // Closes the last open stretch, so it must run before stillSteps is read.
    stillness.finish();
    record.playSteps = stillness.playSteps();
    record.stillSteps = stillness.stillSteps();
    record.score = game.player().score();
    record.round = game.extendedRules().lamps().round;
    record.tally = game.extendedRules().tally();
    return record;
}
