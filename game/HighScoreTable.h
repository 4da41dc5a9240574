#pragma once
// The top-three score table and its file: three decimal lines, best first. Saving
// replaces the file through a temporary file in the same folder and a rename, so a
// crash or a kill during the write leaves the old table or the new one, never a
// broken one.

#include <array>
#include <cstdint>

using TopScores = std::array<std::int32_t, 3>;

// Reads the table from the file. A missing line, or a line without a number at its
// start, reads 0; values beyond the int32 range are clamped. Returns false when the
// file cannot be opened (scores are then all 0).
bool readTopScores(const char* fileName, TopScores& scores);

// Replaces the file with the table. On failure writes one line to standard error,
// leaves any old file as it was and returns false.
bool writeTopScores(const char* fileName, const TopScores& scores);

// Places a final score in the table below the first entry it strictly beats (the
// lowest entry drops out). Returns whether it entered.
bool insertScore(std::int32_t score, TopScores& scores);
