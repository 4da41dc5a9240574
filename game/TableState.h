#pragma once
// TableState: everything of a table in play that its steps change, so that a table
// set up on the same level and given this state plays on exactly as the one it was
// taken from: the ball, the world's flipper angles, presses and reset request, where
// each flipper's triangles stand, the launcher, and the rules. What only drawing
// changes (a bumper's glow counts drawn frames; the HUD's top-score insertion) is no
// part of it, so a table played headless and one played in the window agree.
// Capturing and restoring are in TableState.cpp; the coding, which replays, their
// fuzzer and the state hash (game/StateHash.h) share, in TableStateCoding.cpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "math/Vector3.h"
#include "physics/Ball.h"
#include "physics/World.h"
#include "table/Level.h"
#include "table/MeshKinds.h"

struct FlipperCorners {
    std::vector<Vector3> corners;   ///< every triangle's corners, in order
    Vector3 tip;
};

struct TableState {
    Ball::State ball;
    World::State world;
    FlipperCorners leftFlipper;
    FlipperCorners rightFlipper;
    LauncherMesh::State launcher;
    Game::RulesState rules;
};

// Copies the state of the game's table into `into`, reusing its room (no allocation
// once it has held one state of this level).
void captureTable(const Game& game, TableState& into);

// Puts the state into a game bound to the level; false, changing nothing, when the
// state's flippers or missions do not fit the level's (a state of another table).
bool restoreTable(const TableState& state, const Level& level, Game& game);

// The state as bytes (little endian, floats by their bits), and back. Taking checks
// every value is one a table could hold (finite floats, a layer of 0 or 1, a launch
// of 0 to full power, no count beyond the bytes left) and shortens `in`.
void appendTableState(std::string& out, const TableState& state);
bool takeTableState(std::string_view& in, TableState& state);
