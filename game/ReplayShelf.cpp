#include "game/ReplayShelf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "game/ReplayReader.h"
#include "platform/FileReplace.h"
#include "platform/RegularFile.h"
#include "platform/StandardError.h"

namespace {
constexpr const char* kLastGame = "last.replay";
// A new folder gets all permissions the umask allows, as any folder a program makes.
constexpr mode_t kNewFolderMode = 0777;

std::string entryName(const std::string& table, std::size_t place) {
    return table + "-" + std::to_string(place + 1) + ".replay";
}

// A replay on the shelf, as far as keeping the table needs to know it.
struct Kept {
    std::string bytes;
    std::int32_t score = 0;
};

// The file's replay when it holds a good one.
std::optional<Kept> readKept(const std::string& path) {
    Kept kept;
    std::string problem;
    if (readBoundedFile(path.c_str(), ReplayReader::kMostBytes, kept.bytes, problem) != FileRead::read) {
        return std::nullopt;
    }
    ReplayReader reader;
    if (!reader.open(kept.bytes, problem)) return std::nullopt;
    kept.score = reader.end().score;
    return kept;
}

// What the table's files shall hold: for each entry, the first of its own file, the
// table's other files and the game that entered whose score is the entry's.
std::array<const Kept*, 3> choose(const TopScores& scores, const std::array<std::optional<Kept>, 3>& onShelf,
                                  const Kept& entered) {
    std::array<const Kept*, 3> chosen{};
    std::array<bool, 3> taken{};
    bool enteredTaken = false;
    const auto take = [&](std::size_t file, std::int32_t score) {
        if (taken[file] || !onShelf[file] || onShelf[file]->score != score) return false;
        taken[file] = true;
        return true;
    };
    for (std::size_t place = 0; place < scores.size(); ++place) {
        if (take(place, scores[place])) {
            chosen[place] = &*onShelf[place];
            continue;
        }
        for (std::size_t file = 0; file < onShelf.size() && chosen[place] == nullptr; ++file) {
            if (take(file, scores[place])) chosen[place] = &*onShelf[file];
        }
        if (chosen[place] == nullptr && !enteredTaken && entered.score == scores[place]) {
            chosen[place] = &entered;
            enteredTaken = true;
        }
    }
    return chosen;
}
}  // namespace

void ReplayShelf::keepLast(const std::string& replay) {
    if (makeFolder()) keep(kLastGame, replay);
}

void ReplayShelf::keepTopScores(const std::string& table, const TopScores& scores, const std::string& entered) {
    if (!makeFolder()) return;
    std::array<std::optional<Kept>, 3> onShelf;
    for (std::size_t place = 0; place < onShelf.size(); ++place) {
        onShelf[place] = readKept(pathOf(entryName(table, place)));
    }
    Kept enteredGame{entered, 0};
    std::string problem;
    ReplayReader reader;
    if (reader.open(entered, problem)) enteredGame.score = reader.end().score;
    // Decided on copies: the files are rewritten one after another.
    const std::array<const Kept*, 3> chosen = choose(scores, onShelf, enteredGame);
    std::array<std::optional<std::string>, 3> wanted;
    for (std::size_t place = 0; place < chosen.size(); ++place) {
        if (chosen[place] != nullptr) wanted[place] = chosen[place]->bytes;
    }
    // From the last entry up: a game moving down a place is written to its new file
    // before the file it leaves is written over, so a kill between two writes loses none.
    for (std::size_t place = wanted.size(); place-- > 0;) {
        const std::string name = entryName(table, place);
        if (!wanted[place]) {
            if (onShelf[place]) unlink(pathOf(name).c_str());
        } else if (!onShelf[place] || onShelf[place]->bytes != *wanted[place]) {
            keep(name, *wanted[place]);
        }
    }
}

std::string ReplayShelf::best(const std::vector<std::string>& tables) const {
    std::string bestPath;
    std::int32_t bestScore = 0;
    for (const std::string& table : tables) {
        const std::string path = pathOf(entryName(table, 0));
        const std::optional<Kept> kept = readKept(path);
        if (!kept || (!bestPath.empty() && kept->score <= bestScore)) continue;
        bestPath = path;
        bestScore = kept->score;
    }
    return bestPath;
}

// The folder must take the new file beside the old one: a replay is never rewritten
// in place, where a kill could leave a broken one where a good one was.
bool ReplayShelf::makeFolder() const {
    struct stat status {};
    const bool there = stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    if (!there && mkdir(folder.c_str(), kNewFolderMode) != 0) {
        printStandardError("Replays are not kept: the folder %s cannot be made (%s).\n", folder.c_str(),
                           std::strerror(errno));
        return false;
    }
    if (access(folder.c_str(), W_OK | X_OK) == 0) return true;
    printStandardError("Replays are not kept: the folder %s takes no new file (%s).\n", folder.c_str(),
                       std::strerror(errno));
    return false;
}

void ReplayShelf::keep(const std::string& name, const std::string& replay) const {
    const std::string path = pathOf(name);
    std::string problem;
    if (!replaceFile(path.c_str(), replay, problem)) {
        printStandardError("Replay %s not written: %s.\n", path.c_str(), problem.c_str());
    }
}
