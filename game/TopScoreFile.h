#pragma once
// TopScoreFile: one top-three table and the file it is kept in, three decimal lines
// best first (see game/HighScoreTable.h). A file there that cannot be read is left
// as it is: the table plays with zeros and is never saved over it. Other games in the
// folder may save into the same file: each save adds this game's new entries to what
// the file holds by then, and the table shows the result.

#include <cstdint>

#include "game/HighScoreTable.h"

class TopScoreFile {
public:
    // fileName lives as long as the table (a literal).
    explicit TopScoreFile(const char* fileName) : name(fileName) {}

    // Reads the table; a missing file is created with the current table and read back.
    void load();
    void save();
    // Places a final score in the table as the file holds it by now (strictly greater
    // than an entry) and saves the table at once when it entered, whatever ends the
    // game later. True when it entered.
    bool insert(std::int32_t score);

    const TopScores& scores() const { return table; }
    // From now on the file is only read: a replay's game must not write the player's table.
    void keepFileAsItIs() { fileKept = true; }

private:
    const char* name;
    TopScores table = {0, 0, 0};
    TopScores seen = {0, 0, 0};   ///< what the file held when last read or written
    bool fileKept = false;   ///< the file could not be read: never written
};
