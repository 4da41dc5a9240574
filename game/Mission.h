#pragma once
// Targets score their points every time a piece of path hits them while their
// mission is current; a mission is complete when each of its targets has a hit.

#include <memory>
#include <vector>

#include "game/Trigger.h"

struct Target {
    Target(std::unique_ptr<Trigger> hitTest, int value) : trigger(std::move(hitTest)), points(value) {}

    std::unique_ptr<Trigger> trigger;
    int points;
    int hits = 0;
};

struct Mission {
    std::vector<Target> targets;  // a target's number in "TARGET #%d HIT." is its place here, from 1

    bool isComplete() const {
        for (const Target& target : targets) {
            if (target.hits < 1) return false;
        }
        return true;
    }
};

// The table's one mission: three bands across the table (7, 6 and 5 points) and the
// standup target, the mesh with index 2 (500 points).
std::unique_ptr<Mission> makeTableMission();
