#include "game/HighScoreTable.h"

#include <algorithm>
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
    std::string_view rest = bytes;
    for (std::int32_t& score : scores) {
        if (rest.empty()) break;
        const std::size_t end = rest.find('\n');
        score = leadingInteger(lineText(rest.substr(0, end)));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return ScoreFile::read;
}

bool writeTopScores(const char* fileName, const TopScores& scores) {
    std::string problem;
    if (replaceFile(fileName, tableText(scores), problem)) return true;
    printStandardError("Error: could not write the top scores to %s: %s\n", fileName, problem.c_str());
    return false;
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
