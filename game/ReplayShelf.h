#pragma once
// ReplayShelf: the folder of replays in the game's folder, "replays/": the last game
// ("last.replay"), and for each table of top scores the game behind each of its
// entries, best first ("classic-1.replay" to "classic-3.replay", "extended-1.replay"
// to "extended-3.replay"). Each file is replaced as the score files are (a temporary
// beside it and a rename, see platform/FileReplace.h), so a kill never leaves a broken
// replay where a good one was, and never rewritten in place: a folder that takes no new
// file keeps none. The folder is made when a replay is first kept. A file that cannot
// be written is one line on standard error, and the game plays on.

#include <string>
#include <vector>

#include "game/HighScoreTable.h"

// The game's shelf, in its working folder, and the names of its two tables of top scores.
inline constexpr const char* kReplayFolder = "replays";
inline constexpr const char* kClassicTable = "classic";
inline constexpr const char* kExtendedTable = "extended";

class ReplayShelf {
public:
    explicit ReplayShelf(std::string folderPath) : folder(std::move(folderPath)) {}

    void keepLast(const std::string& replay);

    // After a game entered the table `scores` (named `table`, as "classic"): each
    // entry's file then holds a replay that ended with the entry's score, the one it
    // held, else another of the table's files, else `entered`, taken in that order;
    // an entry none of them ended with has no file. A game that leaves the table
    // leaves the shelf. Two games sharing the folder each keep what fits the table.
    void keepTopScores(const std::string& table, const TopScores& scores, const std::string& entered);

    // Of the replays behind the best entries of the tables, the path of the one that
    // scored most; empty when there is none.
    std::string best(const std::vector<std::string>& tables) const;

    // The path of a file on the shelf.
    std::string pathOf(const std::string& name) const { return folder + "/" + name; }

private:
    bool makeFolder() const;
    void keep(const std::string& name, const std::string& replay) const;

    std::string folder;
};
