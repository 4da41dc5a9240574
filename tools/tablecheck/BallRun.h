#pragma once
// Plays one seeded ball from the launcher until it drains (or is stuck, broken or
// given up) under a policy, and records what it did.

#include <cstdint>
#include <cstdio>

#include "tools/tablecheck/BallRecord.h"
#include "tools/tablecheck/CheckOptions.h"
#include "tools/tablecheck/DensityGrid.h"
#include "tools/tablecheck/TablePlay.h"

struct BallPlan {
    int policyIndex = 0;
    PolicyKind policy = PolicyKind::none;
    int ball = 0;
    std::uint32_t seed = 0;
};

// trace: every step on this stream, or null. density: where the ball was, every step.
BallRecord playBall(TablePlay& table, const CheckOptions& options, const BallPlan& plan, DensityGrid& density,
                    std::FILE* trace);
