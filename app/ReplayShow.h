#pragma once
// A replay shown in the game window in place of the player ("pinball --replay FILE"):
// the file is read and checked before the window opens, and once the table is set up
// the replay must have been played on it. It plays at 30 frames a second with "REPLAY"
// on the HUD; P pauses it, Escape and Q end it, no other key plays, and the score files
// are never written. At its end one line gives the score and the frames, and one more
// says so when the table's state is not the one recorded.

#include <string>

#include "game/ReplayReader.h"
#include "table/Level.h"

// A refused replay ends the run with this status, as a command-line mistake does.
inline constexpr int kRefusedReplayStatus = 2;

// Reads the replay file; false, with one line on standard error, when it is refused.
bool readReplayFile(const char* file, ReplayReader& replay);

// The one line that says why a replay is not shown ("Replay FILE refused: WHY.").
void sayReplayRefused(const char* file, const std::string& problem);

// Plays the replay on the table start-up set up, then ends the run with status 0 (at
// the replay's end, or when the player ends it) or kRefusedReplayStatus (a replay of
// another table).
[[noreturn]] void showReplay(const char* file, ReplayReader replay, const Level& level);
