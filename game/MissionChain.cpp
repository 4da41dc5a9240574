/*
 * Runs the extended game through a constant table of missions, keeping only the place in it, the
 * round and one counter per need of the current mission. Targets are worked out on demand from the
 * table, the round and whether the lane is on the table. count() raises the counters and reports
 * completion but does not move on; the chain moves when advance() is called. setBumperLane() has
 * to come before restart(), which may already skip missions by it.
 */
#include "game/MissionChain.h"

#include <algorithm>
#include <iterator>

namespace {
// The chain of one round; counts are for round 1 and grow with each round. The ramp is
// the left flipper's shot, the bumper lane the right one's; the pop bumpers light the
// extra ball.
constexpr MissionPlan kChain[] = {
    {"Bands and target",
     {{{Shot::band1, 1}, {Shot::band2, 1}, {Shot::band3, 1}, {Shot::standupTarget, 1}}},
     4,
     false},
    {"Ride the ramp", {{{Shot::rampRide, 2}}}, 1, false},
    {"Bumper lane", {{{Shot::bumperLane, 1}}}, 1, false},
    {"Pop bumpers", {{{Shot::popBumper, 10}}}, 1, true},
    {"Standup target", {{{Shot::standupTarget, 2}}}, 1, false},
    {"Tour the table",
     {{{Shot::rampRide, 1}, {Shot::bumperLane, 1}, {Shot::standupTarget, 1}, {Shot::slingshot, 3}}},
     4,
     false},
};
constexpr int kChainLength = static_cast<int>(std::size(kChain));
}  // namespace

void MissionChain::restart() {
    now = State();
    if (!plays(now.current)) nextPlayed();
}

const MissionPlan& MissionChain::plan() const { return kChain[now.current]; }

int MissionChain::length() { return kChainLength; }

// An absent lane makes its need 0, so count() ignores the shot and goal() leaves it out. Otherwise
// the count scales: 10 pop bumpers become 20 in round 2.
int MissionChain::needed(const MissionNeed& need) const {
    if (need.shot == Shot::bumperLane && !laneOnTable) return 0;
    return need.perRound * now.round;
}

bool MissionChain::plays(int mission) const {
    const MissionPlan& candidate = kChain[mission];
    for (int k = 0; k < candidate.needCount; ++k) {
        if (candidate.needs[k].shot != Shot::bumperLane || laneOnTable) return true;
    }
    return false;
}

int MissionChain::number() const {
    int played = 0;
    // Passed-over missions leave no gap in the numbering: without the lane, the pop bumpers at
    // index 3 are number 3.
    for (int mission = 0; mission <= now.current; ++mission) played += plays(mission) ? 1 : 0;
    return played;
}

bool MissionChain::count(Shot shot) {
    bool countedNow = false;
    for (int k = 0; k < plan().needCount; ++k) {
        const MissionNeed& need = plan().needs[k];
        if (need.shot != shot || now.counted[k] >= needed(need)) continue;
        now.counted[k] += 1;
        countedNow = true;
    }
    // Requiring countedNow makes this true only for the completing shot; a further shot before
    // advance() finds its need full and returns false.
    return countedNow && progress() == goal();
}

bool MissionChain::advance() {
    now.counted.fill(0);
    return nextPlayed();
}

// Moves on to the next mission the table plays; true when that took it round the chain.
bool MissionChain::nextPlayed() {
    bool wrapped = false;
    // Ends because kChain holds missions that ask for shots other than the lane; a chain of lane
    // missions alone would loop forever.
    do {
        now.current += 1;
        if (now.current == kChainLength) {
            now.current = 0;
            now.round += 1;
            wrapped = true;
        }
    } while (!plays(now.current));
    return wrapped;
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
