#pragma once
// The top-three score table and its file: three decimal lines, best first. Saving
// replaces the file without side effects (see platform/FileReplace.h): a crash or a
// kill during the write leaves the old table or the new one, never a broken one, and
// a file that cannot be read is never overwritten. Reading is bounded: only the first
// few kilobytes are looked at, and a directory, FIFO or device in the file's place is
// refused without waiting on it.
//
// Several games may share one file (two started in one folder). A game keeps the
// table it shows and the one the file held when it last read or wrote it (seen): the
// entries of the first that the second lacks are the ones this game made. Saving adds
// just those, each once, to what the file holds by then, under the folder's lock, so a
// game started earlier never writes an older table over a newer one and no game's
// top score is lost.

#include <array>
#include <cstdint>
#include <string>

using TopScores = std::array<std::int32_t, 3>;

enum class ScoreFile {
    read,
    missing,
    unreadable,   ///< there but not readable, or not a regular file: leave it alone
};

// Reads the table from the file. A missing line, or a line without a number at its
// start, reads 0; values beyond the int32 range are clamped; a NUL byte ends its line.
// Scores are all 0 unless the file was read; problem says why it could not be.
ScoreFile readTopScores(const char* fileName, TopScores& scores, std::string& problem);

// Saves the entries this game made into the file: the file's table with them placed
// in it (the game's own table as it is when there is no file), which then becomes
// both table and seen. On failure writes one line to standard error, leaves any old
// file as it was and returns false; a later save tries the same entries again.
bool saveTopScores(const char* fileName, TopScores& table, TopScores& seen);

// Places a final score in the table the file holds by now, together with any entries
// of this game not saved yet, and saves the result at once, as saveTopScores does.
// True when the score entered; a score that beats nothing in the game's own table
// leaves the file unread.
bool enterTopScore(const char* fileName, std::int32_t score, TopScores& table, TopScores& seen);

// Places a final score in the table below the first entry it strictly beats (the
// lowest entry drops out). Returns whether it entered.
bool insertScore(std::int32_t score, TopScores& scores);
