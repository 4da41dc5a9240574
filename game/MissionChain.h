#pragma once
// MissionChain: the extended game's missions, one after another. The first is the
// classic game's own (the three bands and the standup target); each later one asks
// for shots of its own. After the last the chain starts over at the first, one round
// harder: every count is the mission's count times the round.

#include <array>

#include "game/TableShots.h"

// What a mission asks for: this many of a shot, per round.
struct MissionNeed {
    Shot shot;
    int perRound;
};

struct MissionPlan {
    const char* name;                  ///< as the HUD and the "Mission: " line show it
    std::array<MissionNeed, 4> needs;  ///< the first needCount of them
    int needCount;
};

class MissionChain {
public:
    struct State {
        int current = 0;             ///< the mission's place in the chain, from 0
        int round = 1;
        std::array<int, 4> counted{};  ///< by need of the current mission
    };

    // Round 1, the first mission, nothing done.
    void restart();
    // Counts a shot towards the current mission; true when it completed the mission.
    bool count(Shot shot);
    // On to the next mission; after the last, the first of the next round. Returns true
    // when the chain started over.
    bool advance();

    const char* name() const;
    int number() const { return now.current + 1; }   ///< 1 for the first mission
    int round() const { return now.round; }
    int progress() const;   ///< shots counted towards the goal
    int goal() const;       ///< shots the mission asks for in this round
    // Whether the shot still counts towards the current mission.
    bool wants(Shot shot) const;
    // The missions of one round.
    static int length();

    const State& state() const { return now; }
    void restore(const State& state) { now = state; }

private:
    int needed(const MissionNeed& need) const { return need.perRound * now.round; }
    const MissionPlan& plan() const;

    State now;
};
