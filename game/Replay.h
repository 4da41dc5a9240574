#pragma once
// What a replay file says about the game it holds, besides its frames: the table it
// was played on, the table's state when the game began, and how it ended. Playing it
// back restores that state into a table set up on the same level and steps the frames.

#include <cstdint>
#include <string>
#include <vector>

#include "game/TableState.h"

// The table a replay was played on: a hash of the level file's bytes and one of the
// height grid's floats (layer by layer, row by row, their bits).
struct TableIdentity {
    std::uint64_t levelFile = 0;
    std::uint64_t heightGrid = 0;

    bool operator==(const TableIdentity&) const = default;
};

// FNV-1a of a file's bytes; false, with problem saying why, when it cannot be read.
bool hashFileBytes(const char* name, std::uint64_t& hash, std::string& problem);
// FNV-1a of the grid's floats, by their bits.
std::uint64_t hashHeightGrid(const std::vector<float>& heightGrid);
// The identity of the table read from the level file, whose height grid the world holds.
bool identifyTable(const char* levelFile, const std::vector<float>& heightGrid, TableIdentity& table,
                   std::string& problem);

struct ReplayStart {
    TableIdentity table;
    TableState snapshot;   ///< the table at the start of the game's first frame
};

struct ReplayEnd {
    std::int32_t score = 0;
    std::int32_t ballsLeft = 0;
    std::uint32_t frames = 0;         ///< frames of the game
    std::uint64_t stateHash = 0;      ///< the game's state after the last frame
};
