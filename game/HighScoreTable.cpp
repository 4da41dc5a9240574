#include "game/HighScoreTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kLineBufferSize = 256;  // a line holds at most 255 characters

// The integer at the start of the text, as a C reader takes it: leading white space,
// an optional sign, then decimal digits. No digits give 0; overflow clamps.
std::int32_t leadingInteger(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = std::min(kLimit, value * 10 + (*text - '0'));
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Writes the table to an open stream, one decimal line per entry.
bool writeLines(std::FILE* file, const TopScores& scores) {
    for (std::int32_t score : scores) {
        if (std::fprintf(file, "%" PRId32 "\n", score) < 0) return false;
    }
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

void reportWriteFailure(const char* fileName) {
    std::fprintf(stderr, "Error: could not write the top scores to %s: %s\n", fileName, std::strerror(errno));
}
}  // namespace

bool readTopScores(const char* fileName, TopScores& scores) {
    scores = {0, 0, 0};
    std::FILE* file = std::fopen(fileName, "r");
    if (file == nullptr) return false;
    char line[kLineBufferSize];
    for (std::int32_t& score : scores) {
        if (std::fgets(line, sizeof line, file) == nullptr) break;
        score = leadingInteger(line);
        // The rest of an overlong line is not a line of its own.
        while (std::strchr(line, '\n') == nullptr && std::fgets(line, sizeof line, file) != nullptr) {
        }
    }
    std::fclose(file);
    return true;
}

bool writeTopScores(const char* fileName, const TopScores& scores) {
    std::string temporary = std::string(fileName) + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        reportWriteFailure(fileName);
        return false;
    }
    std::FILE* file = fdopen(descriptor, "w");
    if (file == nullptr) {
        close(descriptor);
        unlink(temporary.c_str());
        reportWriteFailure(fileName);
        return false;
    }
    fchmod(descriptor, 0644);
    const bool written = writeLines(file, scores);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), fileName) != 0) {
        reportWriteFailure(fileName);
        unlink(temporary.c_str());
        return false;
    }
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
