// The shelf of replays: the last game, and the game behind each top score, kept as
// the table changes, with games moving down a place and leaving it; a kill between
// two writes loses no game that stays in the table.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "game/ReplayReader.h"
#include "game/ReplayShelf.h"
#include "game/ReplayWriter.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;

namespace {
// A game: its final score, and its length, which tells two games of one score apart.
struct Played {
    std::int32_t score;
    std::uint32_t frames;
    bool operator==(const Played&) const = default;
};
// Stands for a place without a readable replay. The negative score also tells putOnShelf to write
// nothing there.
constexpr Played kNoFile{-1, 0};

// The length goes in as that many default frames; the 0 given for the frame count is replaced by
// the writer's own count, which onShelf reads back.
std::string replayOf(const Played& game) {
    ReplayWriter writer;
    for (std::uint32_t i = 0; i < game.frames; ++i) writer.add(ReplayFrame());
    return writer.file({}, {game.score, 0, 0, 0});
}

std::string entry(int place) { return "replays/classic-" + std::to_string(place) + ".replay"; }

Played onShelf(const ScopedTempDir& folder, const std::string& name) {
    ReplayReader reader;
    std::string problem;
    const std::string bytes = folder.read(name);
    // A missing, empty or damaged file all come out as kNoFile, so a comparison with it does not
    // tell them apart.
    if (bytes.empty() || !reader.open(bytes, problem)) return kNoFile;
    return {reader.end().score, reader.end().frames};
}

void putOnShelf(const ScopedTempDir& folder, const std::array<Played, 3>& games) {
    // Does nothing if the folder is already there, so the shelf can be filled again in the same
    // place. A kNoFile entry is skipped, not deleted: a file already at that place stays.
    fs::create_directory(folder.path() / "replays");
    for (int place = 1; place <= 3; ++place) {
        const Played& game = games[static_cast<std::size_t>(place - 1)];
        if (game.score >= 0) folder.write(entry(place), replayOf(game));
    }
}

std::array<Played, 3> shelved(const ScopedTempDir& folder) {
    return {onShelf(folder, entry(1)), onShelf(folder, entry(2)), onShelf(folder, entry(3))};
}
}  // namespace

TEST(ReplayShelf, KeepsForEachTopScoreTheGameThatMadeIt) {
    struct Case {
        const char* what;
        std::array<Played, 3> before;
        TopScores table;
        Played entered;
        std::array<Played, 3> after;
    };
    // Each table is the one after the new score went in, with 0 for an empty entry. Games are
    // placed by score, not just moved down by one: with 800, 700, 600 in the table, the 600 goes
    // from first to third place and second stays empty. With two scores of 120 the frame counts
    // show that the older game, 2 frames long, keeps second place and the new one, 4 frames long,
    // comes third.
    const Case cases[] = {
        {"the first game on an empty shelf", {kNoFile, kNoFile, kNoFile}, {500, 0, 0}, {500, 9},
         {Played{500, 9}, kNoFile, kNoFile}},
        {"a new best moves the others down and the third leaves", {Played{600, 1}, {500, 2}, {120, 3}},
         {700, 600, 500}, {700, 4}, {Played{700, 4}, {600, 1}, {500, 2}}},
        {"a third place", {Played{600, 1}, {500, 2}, {120, 3}}, {600, 500, 200}, {200, 4},
         {Played{600, 1}, {500, 2}, {200, 4}}},
        {"an equal score enters below the one it equals", {Played{500, 1}, {120, 2}, {7, 3}}, {500, 120, 120},
         {120, 4}, {Played{500, 1}, {120, 2}, {120, 4}}},
        {"an entry another game made, whose replay is not here, has none",
         {Played{600, 1}, kNoFile, kNoFile}, {800, 700, 600}, {800, 4}, {Played{800, 4}, kNoFile, {600, 1}}},
        {"a damaged file is as none", {Played{600, 1}, kNoFile, kNoFile}, {600, 300, 0}, {300, 5},
         {Played{600, 1}, {300, 5}, kNoFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempDir folder;
        putOnShelf(folder, c.before);
        // The case is picked by the word "damaged" in its description, so rewording that text
        // would drop the bad file from the test.
        if (std::string(c.what).find("damaged") != std::string::npos) folder.write(entry(3), "not a replay");
        ReplayShelf("replays").keepTopScores("classic", c.table, replayOf(c.entered));
        EXPECT_EQ(shelved(folder), c.after);
    }
}

TEST(ReplayShelf, KeepsTheLastGameAndNamesTheBestOne) {
    ScopedTempDir folder;
    ReplayShelf shelf("replays");
    const std::vector<std::string> tables = {"classic", "extended"};
    EXPECT_EQ(shelf.best(tables), "");
    shelf.keepLast(replayOf({42, 3}));
    shelf.keepLast(replayOf({43, 4}));
    EXPECT_EQ(onShelf(folder, "replays/last.replay"), (Played{43, 4}));
    shelf.keepTopScores("classic", {43, 0, 0}, replayOf({43, 4}));
    EXPECT_EQ(shelf.best(tables), "replays/classic-1.replay");
    // The extended table is named second but holds the higher score, 900 against 43. When classic
    // reaches 950 below, the answer changes back, so it follows the scores and not the order of
    // the names.
    shelf.keepTopScores("extended", {900, 0, 0}, replayOf({900, 5}));
    EXPECT_EQ(shelf.best(tables), "replays/extended-1.replay");
    shelf.keepTopScores("classic", {950, 43, 0}, replayOf({950, 6}));
    EXPECT_EQ(shelf.best(tables), "replays/classic-1.replay");
}

TEST(ReplayShelf, SaysInOneLineWhenItCannotKeepAReplayAndGoesOn) {
    const struct {
        const char* what;
        void (*before)(const ScopedTempDir&);
        const char* said;
    } cases[] = {
        {"a file where the folder would be",
         [](const ScopedTempDir& f) { f.write("replays", "a file where the folder would be"); }, "cannot be made"},
        // A good replay there is not rewritten in place, where a kill would break it.
        {"a folder that takes no new file",
         [](const ScopedTempDir& f) {
             putOnShelf(f, {Played{5, 5}, kNoFile, kNoFile});
             f.write("replays/last.replay", replayOf({5, 5}));
             // The file itself may be written by anyone while the folder takes no new entry.
             // Writing in place would therefore succeed, and the comparison of the contents at the
             // end would show it.
             chmod("replays/last.replay", 0666);
             chmod("replays", 0555);
         },
         "takes no new file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempDir folder;
        chmod(folder.path().c_str(), 0755);   // the unprivileged player may look in
        c.before(folder);
        const std::string before = folder.read("replays/last.replay");
        testing::internal::CaptureStderr();
        // Root may write whatever the mode bits say, so the folder's mode stops the shelf only
        // when it runs without those rights.
        EXPECT_TRUE(runUnprivileged([] {
            ReplayShelf("replays").keepLast(replayOf({1, 1}));
            return true;
        }));
        const std::string said = testing::internal::GetCapturedStderr();
        // Without write permission on the folder, its files could not be removed when the
        // temporary folder is cleaned up.
        chmod("replays", 0755);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // The first line break must be the last character, which allows exactly one line.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_EQ(folder.read("replays/last.replay"), before);
    }
}

// A game killed at a random moment while a new best moves the others down: every file
// on the shelf is a whole replay, and no game that stays in the table is lost.
TEST(ReplayShelf, AKillWhileTheGamesMoveDownLosesNoneThatStays) {
    ScopedTempDir folder;
    const std::array<Played, 3> before = {Played{600, 1}, {500, 2}, {120, 3}};
    const Played entered{700, 4};
    // A fixed seed gives the same delays in each run, though where a kill lands still depends on
    // the system's timing.
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        // Writes all three places again, so no round starts from what the last kill left behind.
        putOnShelf(folder, before);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ReplayShelf("replays").keepTopScores("classic", {700, 600, 500}, replayOf(entered));
            // The child must end here: going on, it would run the rest of the test, and a normal
            // exit could run cleanup that belongs to the parent.
            _exit(0);
        }
        // Each write is flushed to disk: the kills fall in and between the writes.
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        // The child may have finished already. Until waitpid collects it, its process number
        // cannot pass to another process, so the signal does no harm.
        kill(child, SIGKILL);
        // The shelf is read only once the child is gone and can write no more.
        waitpid(child, nullptr, 0);
        const std::array<Played, 3> now = shelved(folder);
        // Only 600 and 500 must survive: 120 leaves the table, and 700 may not have been written
        // yet. A game caught on its way down may be in its old place or its new one, so any place
        // will do.
        for (const Played& kept : {before[0], before[1]}) {
            EXPECT_TRUE(now[0] == kept || now[1] == kept || now[2] == kept)
                << "round " << round << " lost " << kept.score;
        }
        for (int place = 1; place <= 3; ++place) {
            // All three places were filled at the start, so a gap or a half-written file at any
            // moment is a failure.
            EXPECT_NE(now[static_cast<std::size_t>(place - 1)], kNoFile) << "round " << round << " place " << place;
        }
    }
}
