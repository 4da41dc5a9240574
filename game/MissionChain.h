#pragma once
// MissionChain: the extended game's missions, one after another. The first is the
// classic game's own (the three bands and the standup target); each later one asks
// for shots of its own. After the last the chain starts over at the first, one round
// harder: every count is the mission's count times the round. On a table without the
// bumper lane, what a mission asks of the lane is left out, and a mission that asks
// for nothing else is passed over.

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
    bool lightsExtraBall;              ///< completing it lights the extra ball
};

class MissionChain {
public:
    struct State {
        int current = 0;             ///< the mission's place in the chain, from 0
        int round = 1;
        std::array<int, 4> counted{};  ///< by need of the current mission
    };

    // Whether the table has the bumper lane; before the first restart.
    void setBumperLane(bool onTable) { laneOnTable = onTable; }

    // Round 1, the first mission, nothing done.
    void restart();
    // Counts a shot towards the current mission; true when it completed the mission.
    bool count(Shot shot);
    // On to the next mission; after the last, the first of the next round. Returns true
    // when the chain started over.
    bool advance();

    const char* name() const { return plan().name; }
    bool lightsExtraBall() const { return plan().lightsExtraBall; }
    int number() const;                       ///< 1 for the first mission the table plays
    int round() const { return now.round; }
    int progress() const;   ///< shots counted towards the goal
    int goal() const;       ///< shots the mission asks for in this round
    // Whether the shot still counts towards the current mission.
    bool wants(Shot shot) const;
    // The missions of one round (a table without the bumper lane skips one of them).
    static int length();

    const State& state() const { return now; }
    void restore(const State& state) { now = state; }

private:
    int needed(const MissionNeed& need) const;
    const MissionPlan& plan() const;
    bool plays(int mission) const;
    bool nextPlayed();

    State now;
    bool laneOnTable = false;
};
