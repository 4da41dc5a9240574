#include "game/MissionChain.h"

#include <algorithm>
#include <iterator>

namespace {
// The chain of one round; counts are for round 1 and grow with each round.
constexpr MissionPlan kChain[] = {
    {"Bands and target",
     {{{Shot::band1, 1}, {Shot::band2, 1}, {Shot::band3, 1}, {Shot::standupTarget, 1}}},
     4},
    {"Ride the ramp", {{{Shot::rampRide, 2}}}, 1},
    {"Pop bumpers", {{{Shot::popBumper, 10}}}, 1},
    {"Standup target", {{{Shot::standupTarget, 2}}}, 1},
    {"Tour the table",
     {{{Shot::rampRide, 1}, {Shot::standupTarget, 1}, {Shot::popBumper, 3}, {Shot::slingshot, 3}}},
     4},
};
}  // namespace

int MissionChain::length() { return static_cast<int>(std::size(kChain)); }

void MissionChain::restart() { now = State(); }

const MissionPlan& MissionChain::plan() const { return kChain[now.current]; }

const char* MissionChain::name() const { return plan().name; }

bool MissionChain::count(Shot shot) {
    bool countedNow = false;
    for (int k = 0; k < plan().needCount; ++k) {
        const MissionNeed& need = plan().needs[k];
        if (need.shot != shot || now.counted[k] >= needed(need)) continue;
        now.counted[k] += 1;
        countedNow = true;
    }
    return countedNow && progress() == goal();
}

bool MissionChain::advance() {
    now.counted.fill(0);
    now.current += 1;
    if (now.current < length()) return false;
    now.current = 0;
    now.round += 1;
    return true;
}

int MissionChain::progress() const {
    int done = 0;
    for (int k = 0; k < plan().needCount; ++k) done += std::min(now.counted[k], needed(plan().needs[k]));
    return done;
}

int MissionChain::goal() const {
    int total = 0;
    for (int k = 0; k < plan().needCount; ++k) total += needed(plan().needs[k]);
    return total;
}

bool MissionChain::wants(Shot shot) const {
    for (int k = 0; k < plan().needCount; ++k) {
        if (plan().needs[k].shot == shot && now.counted[k] < needed(plan().needs[k])) return true;
    }
    return false;
}
