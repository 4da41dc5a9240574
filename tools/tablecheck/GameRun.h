#pragma once
// Plays one seeded extended game under a policy, ball after ball until the game is
// over, and records what it gave: the awards, the missions, the ball saves and extra
// balls, and how long the score stood still. A ball still in play after the check's
// ball seconds (or one never launched that long) ends the game there: it is given up.

#include <cstdint>

#include "game/ExtendedRules.h"
#include "tools/tablecheck/CheckPlan.h"
#include "tools/tablecheck/TablePlay.h"

struct GamePlan {
    int policyIndex = 0;
    PolicyKind policy = PolicyKind::none;
    int game = 0;
    std::uint32_t seed = 0;
};

struct GameRecord {
    int policy = 0;          ///< index into the checked policies
    int game = 0;            ///< number of the game within its policy
    std::uint32_t seed = 0;
    int playSteps = 0;       ///< steps with a ball in play, from each launch to the hole
    int stillSteps = 0;      ///< of those, steps in stretches of 10 s or more without a point
    int score = 0;
    int round = 1;           ///< the chain's round at the end: above 1, the whole chain was completed
    ExtendedTally tally;     ///< awards, missions completed, ball saves, extra balls
    bool givenUp = false;
};

GameRecord playExtendedGame(TablePlay& table, const CheckPlan& check, const GamePlan& plan);
