#pragma once
// Plays one seeded ball from the launcher until it drains (or is stuck, broken or
// given up) under a policy, and records what it did.

#include <cstdint>
#include <cstdio>

#include "tools/tablecheck/BallRecord.h"
#include "tools/tablecheck/CheckPlan.h"
#include "tools/tablecheck/DensityGrid.h"
#include "tools/tablecheck/TablePlay.h"

struct BallPlan {
    int policyIndex = 0;
    PolicyKind policy = PolicyKind::none;
    int ball = 0;
    std::uint32_t seed = 0;
};

// Every step goes on the check's trace, if it has one. density: where the ball was,
// every step after its first launch.
BallRecord playBall(TablePlay& table, const CheckPlan& check, const BallPlan& plan, DensityGrid& density);
