#pragma once
// What a replay file says about the game it holds, besides its frames: the table it
// was played on, where the game begins, and how it ended.
// A replay holds every frame the table stepped from the moment it was set up (the
// state every run of the game starts in), so that playing it back needs nothing but
// the table and the frames; the frames before the game's own first frame are stepped
// without being shown.

#include <cstdint>
#include <string_view>
#include <vector>

// The table a replay was played on: a hash of the level file's bytes and one of the
// height grid's floats (layer by layer, row by row, their bits).
struct TableIdentity {
    std::uint64_t levelFile = 0;
    std::uint64_t heightGrid = 0;

    bool operator==(const TableIdentity&) const = default;
};

TableIdentity identifyTable(std::string_view levelFileBytes, const std::vector<float>& heightGrid);

struct ReplayStart {
    TableIdentity table;
    std::uint32_t gameStartFrame = 0;   ///< the first frame of the game itself (its new game, or 0)
};

struct ReplayEnd {
    std::int32_t score = 0;
    std::int32_t ballsLeft = 0;
    std::uint32_t frames = 0;         ///< frames stepped from the table's start
    std::uint64_t stateHash = 0;      ///< the game's state after the last frame
};
