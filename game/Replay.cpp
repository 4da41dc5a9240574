#include "game/Replay.h"

#include <bit>

#include "game/ReplayCoding.h"

TableIdentity identifyTable(std::string_view levelFileBytes, const std::vector<float>& heightGrid) {
    std::string gridBytes;
    gridBytes.reserve(heightGrid.size() * sizeof(float));
    for (const float height : heightGrid) replay_coding::putU32(gridBytes, std::bit_cast<std::uint32_t>(height));
    return {replay_coding::fnv1a(levelFileBytes), replay_coding::fnv1a(gridBytes)};
}
