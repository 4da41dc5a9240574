#pragma once
// Targets score their points every time a piece of path hits them while their
// mission is current; a mission is complete when each of its targets has a hit.

#include <memory>
#include <vector>

#include "game/Trigger.h"
#include "table/TableFrame.h"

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

// A band across the whole table between two z values, and what it scores.
struct TableBand {
    float zLow;
    float zHigh;
    int points;
};

// The table's three bands, nearest the player first, and the standup target, the mesh
// with index 2 that scores 500.
inline constexpr TableBand kTableBands[] = {{-4, -3, 7}, {-6, -5, 6}, {-8, -7, 5}};
inline constexpr int kStandupTargetMesh = table_frame::kTargetMeshIndex;
inline constexpr int kStandupTargetPoints = 500;

// The band's trigger: its box spans the table in x and y.
std::unique_ptr<Trigger> bandTrigger(const TableBand& band);

// The table's one mission: the three bands and the standup target, in that order.
std::unique_ptr<Mission> makeTableMission();
