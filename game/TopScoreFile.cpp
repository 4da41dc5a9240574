#include "game/TopScoreFile.h"

#include <string>

#include "platform/StandardError.h"

void TopScoreFile::load() {
    TopScores loaded;
    std::string problem;
    switch (readTopScores(name, loaded, problem)) {
    case ScoreFile::read: table = loaded; return;
    case ScoreFile::missing:
        // No table yet: create it with the current one, then read it back.
        save();
        if (readTopScores(name, loaded, problem) == ScoreFile::read) table = loaded;
        return;
    case ScoreFile::unreadable:
        // It may hold scores worth more than a game with zeros: it is never written over.
        fileKept = true;
        printStandardError("%s cannot be read (%s); playing with zeros and leaving it as it is.\n", name,
                           problem.c_str());
        return;
    }
}

void TopScoreFile::save() const {
    if (!fileKept) writeTopScores(name, table);
}

bool TopScoreFile::insert(std::int32_t score) {
    if (!insertScore(score, table)) return false;
    save();
    return true;
}
