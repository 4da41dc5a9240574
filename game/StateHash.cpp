/*
 * Hashes a fresh capture of the game, laid out in memory by appendTableState().
 */
#include "game/StateHash.h"

#include <string>

#include "game/ReplayCoding.h"
#include "game/TableState.h"

std::uint64_t stateHash(const Game& game) {
    TableState state;
    captureTable(game, state);
    std::string bytes;
    appendTableState(bytes, state);
    return replay_coding::fnv1a(bytes);
}
