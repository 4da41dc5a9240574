#pragma once
// ReplayRecorder: records the game in play, frame by frame, from its first frame: the
// table's first frame, or the frame whose calls start a new game. It keeps the
// table's state as each frame starts, so a game's replay begins with the state its
// first frame started from; the game's own frames cost a few bytes a second. Owns
// its writer and the states; the game is the caller's.

#include <string>

#include "game/Replay.h"
#include "game/ReplayFrame.h"
#include "game/ReplayWriter.h"
#include "game/TableState.h"

class ReplayRecorder {
public:
    explicit ReplayRecorder(const TableIdentity& table) : identity(table) {}

    // Every frame, paused or not, before the player's input acts on it.
    void frameStarts(const Game& game);
    // A frame of the game was played: its calls have acted and the table has stepped.
    // Frames after the game is over belong to no game until a new one starts.
    void framePlayed(const ReplayFrame& frame, const Game& game);

    // Whether a game is being recorded: from its first frame to the frame it was lost.
    bool isRecording() const { return recording; }
    // The recorded game has had a call of the player's (a flipper, a launch, a nudge...).
    bool wasPlayed() const { return played; }
    // Just lost: the last frame played ended the game recorded until then.
    bool gameJustEnded() const { return justEnded; }

    // The replay of the game recorded (so far, when it goes on), ending as the table
    // stands now. Empty before the table's first frame.
    std::string replay(const Game& game) const;

private:
    TableIdentity identity;
    TableState frameStart;        ///< the table as the frame in progress started
    ReplayStart gameStart;        ///< the table as the recorded game's first frame started
    ReplayWriter writer;
    bool firstFrame = true;       ///< the table's first frame starts the first game
    bool recording = false;
    bool played = false;
    bool justEnded = false;
};
