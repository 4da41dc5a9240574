#pragma once
// The checker's replay: a game recorded by the game (a player's replay, say, sent as a
// bug report) played again with no window on the level it was played on, frame by
// frame as the game played it, to the state it ended in. It prints the final score,
// balls and frames and whether the state hash is the recorded one; with a trace, every
// step on the way, as for the checker's own balls.

#include <cstdio>
#include <string>

// Exit statuses: the state hash matched, it did not, or the replay or level could not
// be played (a damaged or foreign file, another table, a level that does not load).
inline constexpr int kReplayMatched = 0;
inline constexpr int kReplayDiffers = 1;
inline constexpr int kReplayRefused = 2;

// Plays the replay on the level (its height file beside it); trace: every step, or nullptr.
int checkReplay(const std::string& replayFile, const std::string& levelFile, std::FILE* trace);
