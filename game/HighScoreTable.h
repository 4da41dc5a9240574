#pragma once
// The top-three score table and its file: three decimal lines, best first. Saving
// replaces the file without side effects (see platform/FileReplace.h): a crash or a
// kill during the write leaves the old table or the new one, never a broken one, and
// a file that cannot be read is never overwritten. Reading is bounded: only the first
// few kilobytes are looked at, and a directory, FIFO or device in the file's place is
// refused without waiting on it.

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

// Replaces the file with the table. On failure writes one line to standard error,
// leaves any old file as it was and returns false.
bool writeTopScores(const char* fileName, const TopScores& scores);

// Places a final score in the table below the first entry it strictly beats (the
// lowest entry drops out). Returns whether it entered.
bool insertScore(std::int32_t score, TopScores& scores);
