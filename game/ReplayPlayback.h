#pragma once
// ReplayPlayback: a replay played on a game bound to the level it was recorded on.
// Beginning checks that the replay is of this table and puts the game in the state
// the replay's game started from; each frame then makes the recorded calls, and the
// caller steps the game once, as its frame loop does. Holds the replay; the level and
// the game are the caller's.

#include <cstdint>
#include <string>

#include "game/Game.h"
#include "game/Replay.h"
#include "game/ReplayFrame.h"
#include "game/ReplayReader.h"
#include "table/Level.h"

// Makes a recorded frame's calls on the game, in the order the player's input makes
// them: the flippers, the nudges (right, then left), the new games, the launch, the
// start of a tilt.
void playControls(const ReplayControls& recorded, Game& game);

class ReplayPlayback {
public:
    // Takes the replay; false, with problem saying why in a few words, when it was
    // played on another table or its state does not fit this one.
    bool begin(ReplayReader replay, const TableIdentity& table, const Level& level, Game& game,
               std::string& problem);

    // Makes the next frame's calls on the game, which the caller then steps once;
    // false after the last frame.
    bool playFrame();
    // The frame played last (before the first: the first frame's view of a table at
    // rest), with what the HUD and the view showed.
    const ReplayFrame& frame() const { return current; }
    // Frames played since the beginning.
    std::uint32_t framesPlayed() const { return played; }

    const ReplayEnd& recordedEnd() const { return reader.end(); }
    // The game's state hash now: at the end it is the recorded one unless the game or
    // the table changed since the replay was made.
    std::uint64_t stateHashNow() const;

private:
    ReplayReader reader;
    Game* game = nullptr;
    ReplayFrame current;
    std::uint32_t played = 0;
};
