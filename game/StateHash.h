#pragma once
// The state hash: one 64-bit number over the exact bits of the game's state at one
// moment, so that two runs of the same game (a replay and its recording, two builds,
// one table before and after a change to the code) can be held to each other by one
// comparison. It is FNV-1a over the bytes of the table's state (game/TableState.h),
// the very state a replay starts from: the ball (with the travel its rest test looks
// back over), the flippers (angles, presses and where their triangles stand), the
// launcher, the reset request, the player, the game's flags, its missions and the
// extended rules. Floats go in by their bits: -0 and +0, or two NaNs, differ.
//
// A replay calls it at the end of a game; tests/game/StateHashTest.cpp records it for
// a fixed scripted game, so that any change in what the game computes shows as one
// failing line. Whatever new state a step comes to depend on belongs in TableState.

#include <cstdint>

class Game;

std::uint64_t stateHash(const Game& game);
