#include "game/HighScoreTable.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string_view>

#include "platform/FileReplace.h"
#include "platform/RegularFile.h"
#include "platform/StandardError.h"

namespace {
constexpr std::size_t kLineCapacity = 255;  // characters of a line that are looked at
// Three lines of numbers fit many times over; the rest of a longer file is not read.
constexpr std::size_t kMaxFileBytes = 4096;

// The integer at the start of the text, as a C reader takes it: leading white space,
// an optional sign, then decimal digits. No digits give 0; overflow clamps.
std::int32_t leadingInteger(std::string_view line) {
    auto text = line.begin();
    while (text != line.end() && std::isspace(static_cast<unsigned char>(*text))) ++text;
    const bool negative = text != line.end() && *text == '-';
    if (text != line.end() && (*text == '-' || *text == '+')) ++text;
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; text != line.end() && std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = std::min(kLimit, value * 10 + (*text - '0'));
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The text of a line as a C string holds it: up to its first NUL, at most the line
// capacity. The line itself still ends at its line end.
std::string_view lineText(std::string_view line) {
    return line.substr(0, std::min(line.find('\0'), kLineCapacity));
}

std::string tableText(const TopScores& scores) {
    std::string text;
    char line[16];
    for (std::int32_t score : scores) {
        std::snprintf(line, sizeof line, "%" PRId32 "\n", score);
        text += line;
    }
    return text;
}

TopScores tableOf(std::string_view bytes) {
    TopScores scores = {0, 0, 0};
    for (std::int32_t& score : scores) {
        if (bytes.empty()) break;
        const std::size_t end = bytes.find('\n');
        score = leadingInteger(lineText(bytes.substr(0, end)));
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    }
    return scores;
}

// The entries of table that seen lacks, each entry of seen matching one equal entry
// of table: the ones this game made since it last read or wrote the file, best first.
struct MadeEntries {
    static constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();  // sorts after every entry
    TopScores scores = {kNone, kNone, kNone};
    std::size_t count = 0;
};

MadeEntries madeSince(const TopScores& table, const TopScores& seen) {
    MadeEntries made;
    std::array<bool, 3> matched = {false, false, false};
    for (std::int32_t score : table) {
        bool found = false;
        for (std::size_t i = 0; i < seen.size() && !found; ++i) {
            found = !matched[i] && seen[i] == score;
            matched[i] = matched[i] || found;
        }
        if (!found) made.scores[made.count++] = score;
    }
    std::sort(made.scores.begin(), made.scores.end(), std::greater<>());
    return made;
}

struct MergedSave {
    bool saved = false;
    bool refused = true;     ///< the file was left alone (unreadable), and the table as it was
    bool entered = false;    ///< the new score entered the merged table
};

// The save that other games in the folder may share: under the folder's lock, the
// file's table with this game's entries placed in it (the game's own table when there
// is no file), and the new score after them when there is one.
MergedSave saveMerged(const char* fileName, TopScores& table, TopScores& seen, const std::int32_t* newScore) {
    const MadeEntries made = madeSince(table, seen);
    MergedSave save;
    TopScores merged = table;
    TopScores onFile = seen;
    const FileUpdate merge = [&](const std::string* current) {
        save.refused = false;
        if (current != nullptr) {
            onFile = merged = tableOf(*current);
            for (std::size_t i = 0; i < made.count; ++i) insertScore(made.scores[i], merged);
        }
        if (newScore != nullptr) save.entered = insertScore(*newScore, merged);
        return tableText(merged);
    };
    std::string problem;
    save.saved = updateFile(fileName, kMaxFileBytes, merge, problem);
    if (!save.saved) printStandardError("Error: could not write the top scores to %s: %s\n", fileName, problem.c_str());
    if (save.refused) return save;
    // Unsaved, the entries this game made stay those of table that seen lacks.
    table = merged;
    seen = save.saved ? merged : onFile;
    return save;
}
}  // namespace

ScoreFile readTopScores(const char* fileName, TopScores& scores, std::string& problem) {
    scores = {0, 0, 0};
    std::string bytes;
    switch (readBoundedFile(fileName, kMaxFileBytes, bytes, problem)) {
    case FileRead::read:
    case FileRead::tooLong: break;
    case FileRead::missing: return ScoreFile::missing;
    case FileRead::notRegular:
    case FileRead::unreadable: return ScoreFile::unreadable;
    }
    scores = tableOf(bytes);
    return ScoreFile::read;
}

bool saveTopScores(const char* fileName, TopScores& table, TopScores& seen) {
    return saveMerged(fileName, table, seen, nullptr).saved;
}

bool enterTopScore(const char* fileName, std::int32_t score, TopScores& table, TopScores& seen) {
    TopScores own = table;
    if (!insertScore(score, own)) return false;
    const MergedSave save = saveMerged(fileName, table, seen, &score);
    if (!save.refused) return save.entered;
    table = own;  // the file was refused: the game's own table takes the score
    return true;
}

bool insertScore(std::int32_t score, TopScores& scores) {
    for (std::size_t place = 0; place < scores.size(); ++place) {
        if (score > scores[place]) {
            for (std::size_t below = scores.size() - 1; below > place; --below) scores[below] = scores[below - 1];
            scores[place] = score;
            return true;
        }
    }
    return false;
}
