#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <filesystem>
#include <random>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/HighScoreTable.h"
#include "platform/FolderLock.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;

namespace {
// The scores start at -1, so an entry the reader failed to set would show up instead of passing
// for a 0.
TopScores readFrom(const ScopedTempDir& folder, const std::string& content) {
    folder.write("hiscores.txt", content);
    TopScores scores = {-1, -1, -1};
    std::string problem;
    EXPECT_EQ(readTopScores("hiscores.txt", scores, problem), ScoreFile::read);
    return scores;
}

// Counts the folder's direct entries of whatever type, hidden ones included, so a leftover
// temporary file shows in the number.
int filesIn(const fs::path& folder) {
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    return files;
}

// Saves the table as a game that made each of its entries itself.
bool saveAsMade(const TopScores& scores) {
    TopScores table = scores;
    TopScores seen = {0, 0, 0};
    return saveTopScores("hiscores.txt", table, seen);
}

TopScores fileTable() {
    TopScores scores = {-1, -1, -1};
    std::string problem;
    EXPECT_EQ(readTopScores("hiscores.txt", scores, problem), ScoreFile::read) << problem;
    return scores;
}

// Follows links, and masks off the file type so that the permission bits remain. If stat fails,
// the zeroed struct makes the result 0.
mode_t modeOf(const fs::path& file) {
    struct stat status {};
    stat(file.c_str(), &status);
    return status.st_mode & 07777;
}
}  // namespace

TEST(HighScoreTable, ReadsTheLeadingIntegerOfEachLine) {
    ScopedTempDir folder;
    // Numbers out of range are clamped: 99999999999 reads as 2147483647. The NUL case gives its
    // length, 12, since the string would otherwise end at the NUL, and its literal is split
    // because \034 would be read as one octal character.
    const struct {
        std::string content;
        TopScores expected;
    } cases[] = {
        {"500\n120\n7\n", {500, 120, 7}},
        {"  42abc\n-3\r\n+8\n", {42, -3, 8}},
        {"no number\n\n9", {0, 0, 9}},
        {"5\n", {5, 0, 0}},  // missing lines read 0
        {"", {0, 0, 0}},
        {"99999999999\n-99999999999\n2147483647\n", {2147483647, -2147483648, 2147483647}},
        {std::string(300, '7') + "\n1\n2\n", {2147483647, 1, 2}},  // an overlong line is one line
        {std::string("12\0" "34\n56\n78\n", 12), {12, 56, 78}},    // a NUL ends its line, not the next
        {"1\n2\n3\n" + std::string(1 << 20, '9'), {1, 2, 3}},         // only the start of a huge file is read
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readFrom(folder, c.content), c.expected) << c.content;
    }
}

TEST(HighScoreTable, MissingFileReadsZeroAndReportsIt) {
    ScopedTempDir folder;
    // Starts with other values to show that a missing file sets the scores to zero rather than
    // leaving them alone.
    TopScores scores = {1, 2, 3};
    std::string problem;
    EXPECT_EQ(readTopScores("hiscores.txt", scores, problem), ScoreFile::missing);
    EXPECT_EQ(scores, (TopScores{0, 0, 0}));
}

// Nothing but a regular file is read, and nothing in the file's place is waited on:
// a FIFO without a writer would block an ordinary open, /dev/zero never ends.
TEST(HighScoreTable, DirectoriesFifosAndDevicesAreRefusedUnread) {
    ScopedTempDir folder;
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"directory", [] { fs::create_directory("hiscores.txt"); }},
        {"fifo", [] { mkfifo("hiscores.txt", 0644); }},
        {"device", [] { fs::create_symlink("/dev/zero", "hiscores.txt"); }},
    };
    for (const auto& c : cases) {
        fs::remove_all("hiscores.txt");
        c.make();
        const fs::file_type kind = fs::symlink_status("hiscores.txt").type();
        TopScores scores = {1, 2, 3};
        std::string problem;
        EXPECT_EQ(readTopScores("hiscores.txt", scores, problem), ScoreFile::unreadable) << c.what;
        EXPECT_EQ(scores, (TopScores{0, 0, 0})) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
        EXPECT_FALSE(saveAsMade({1, 2, 3})) << c.what << ": never written over";
        EXPECT_EQ(fs::symlink_status("hiscores.txt").type(), kind) << c.what;
    }
}

// A score must beat an entry to take its place. 120 ties with the second of {500, 120, 7} and so
// lands below it, pushing out the 7; a 7 only ties with the last entry and is not entered.
TEST(HighScoreTable, InsertionIsStrictAndShiftsTheRestDown) {
    const struct {
        std::int32_t score;
        TopScores before;
        TopScores after;
        bool entered;
    } cases[] = {
        {600, {500, 120, 7}, {600, 500, 120}, true},
        {120, {500, 120, 7}, {500, 120, 120}, true},
        {200, {500, 120, 7}, {500, 200, 120}, true},
        {7, {500, 120, 7}, {500, 120, 7}, false},
        {0, {0, 0, 0}, {0, 0, 0}, false},
        {120, {100, 50, 0}, {120, 100, 50}, true},
    };
    for (const auto& c : cases) {
        TopScores scores = c.before;
        EXPECT_EQ(insertScore(c.score, scores), c.entered) << c.score;
        EXPECT_EQ(scores, c.after) << c.score;
    }
}

TEST(HighScoreTable, WritesThreeDecimalLinesAndNoTemporaryFile) {
    ScopedTempDir folder;
    ASSERT_TRUE(saveAsMade({500, -12, 0}));
    EXPECT_EQ(folder.read("hiscores.txt"), "500\n-12\n0\n");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

// Saving changes the table's contents and nothing else about the file.
TEST(HighScoreTable, SavingKeepsLinksModesAndFilesItCannotRead) {
    const std::string kNew = "9\n8\n7\n";
    const std::string kOld = "1\n2\n3\n";
    struct Case {
        const char* what;
        std::function<void(const ScopedTempDir&)> before;
        bool unprivileged;
        bool saved;
        std::function<void(const ScopedTempDir&)> check;
    };
    const Case cases[] = {
        {"a link is followed and stays a link",
         [&](const ScopedTempDir& f) {
             fs::create_directory("real");
             f.write("real/scores", kOld);
             fs::create_symlink("real/scores", "hiscores.txt");
         },
         false, true,
         [&](const ScopedTempDir& f) {
             EXPECT_TRUE(fs::is_symlink("hiscores.txt"));
             EXPECT_EQ(f.read("real/scores"), kNew);
             EXPECT_EQ(filesIn("real"), 1);
         }},
        {"a link to a file not there yet makes that file",
         [](const ScopedTempDir&) {
             fs::create_directory("real");
             fs::create_symlink("real/scores", "hiscores.txt");
         },
         false, true, [&](const ScopedTempDir& f) { EXPECT_EQ(f.read("real/scores"), kNew); }},
        {"an existing file keeps its mode",
         [&](const ScopedTempDir& f) {
             f.write("hiscores.txt", kOld);
             chmod("hiscores.txt", 0604);
         },
         false, true, [](const ScopedTempDir&) { EXPECT_EQ(modeOf("hiscores.txt"), 0604u); }},
        {"a new file follows the umask",
         [](const ScopedTempDir&) { umask(027); }, false, true,
         [](const ScopedTempDir&) {
             umask(022);
             EXPECT_EQ(modeOf("hiscores.txt"), 0640u);
         }},
        {"temporary files killed writers left behind are removed, nothing else",
         [&](const ScopedTempDir& f) {
             f.write("hiscores.txt.new", "half a tab");     // the name all games once shared
             f.write("hiscores.txt.4242.new", "half");      // a process's own
             f.write("hiscores.txt." + std::to_string(getpid()) + ".new", "");
             f.write("hiscores.txt.4x.new", "the user's");
             f.write("height.txt.4242.new", "another file's");
         },
         false, true,
         [&](const ScopedTempDir& f) {
             EXPECT_EQ(filesIn(f.path()), 3);
             EXPECT_TRUE(fs::exists("hiscores.txt.4x.new"));
             EXPECT_TRUE(fs::exists("height.txt.4242.new"));
         }},
        {"a file in a folder that takes no new file is written in place",
         [&](const ScopedTempDir& f) {
             f.write("hiscores.txt", kOld);
             chmod("hiscores.txt", 0666);
             chmod(f.path().c_str(), 0555);
         },
         true, true, [&](const ScopedTempDir& f) { EXPECT_EQ(filesIn(f.path()), 1); }},
        {"a file that cannot be read is never written over",
         [&](const ScopedTempDir& f) {
             f.write("hiscores.txt", kOld);
             chmod("hiscores.txt", 0222);
             chmod(f.path().c_str(), 0777);
         },
         true, false, [](const ScopedTempDir&) {}},
    };
    for (const Case& c : cases) {
        ScopedTempDir folder;
        c.before(folder);
        const auto save = [] { return saveAsMade({9, 8, 7}); };
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.unprivileged ? runUnprivileged(save) : save(), c.saved) << c.what;
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message.empty(), c.saved) << c.what << ": " << message;
        chmod(folder.path().c_str(), 0700);
        if (c.unprivileged) chmod("hiscores.txt", 0600);
        EXPECT_EQ(folder.read("hiscores.txt"), c.saved ? kNew : kOld) << c.what;
        c.check(folder);
    }
}

TEST(HighScoreTable, UnwritableFolderFailsWithOneLineAndKeepsGoing) {
    ScopedTempDir folder;
    testing::internal::CaptureStderr();
    TopScores table = {1, 2, 3};
    TopScores seen = {0, 0, 0};
    EXPECT_FALSE(saveTopScores("missing-folder/hiscores.txt", table, seen));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("missing-folder/hiscores.txt"), std::string::npos);
    EXPECT_EQ(message.find('\n'), message.size() - 1);
}

// A game killed at a random moment of entering ever higher scores (each save one more
// than the last: k, k - 1, k - 2) leaves a whole table, never an older one than it had
// written, and at most one temporary file, which the next save removes.
TEST(HighScoreTable, KilledWriterLeavesAWholeTable) {
    ScopedTempDir folder;
    ASSERT_TRUE(saveAsMade({2, 1, 0}));
    std::mt19937 random(7);
    std::int32_t reached = 2;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TopScores table;
            TopScores seen;
            std::string problem;
            readTopScores("hiscores.txt", table, problem);
            seen = table;
            for (std::int32_t score = table[0] + 1;; ++score) enterTopScore("hiscores.txt", score, table, seen);
        }
        usleep(std::uniform_int_distribution<useconds_t>(200, 5000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        EXPECT_LE(filesIn(folder.path()), 2) << "the table and at most one temporary file";
        const TopScores scores = fileTable();
        EXPECT_TRUE(scores[0] == scores[1] + 1 && scores[1] == scores[2] + 1)
            << scores[0] << " " << scores[1] << " " << scores[2];
        EXPECT_GE(scores[0], reached);
        reached = scores[0];
    }
    TopScores table = fileTable();
    TopScores seen = table;
    EXPECT_TRUE(saveTopScores("hiscores.txt", table, seen));
    EXPECT_EQ(filesIn(folder.path()), 1) << "the next save removed what the last kill left";
}

// Two games in one folder, each with the table it read at its start: whichever saves
// last, the file ends with the best three of both games' entries, each entry once.
TEST(HighScoreTable, TwoGamesInOneFolderKeepEveryTopScore) {
    struct Game {
        TopScores table;
        TopScores seen;
    };
    const struct {
        const char* what;
        std::int32_t scoreA;   ///< 0: game A enters none
        std::int32_t scoreB;
        TopScores expected;
    } cases[] = {
        {"A's new best, then B's second place", 600, 300, {600, 500, 300}},
        {"both enter the same score: two entries", 300, 300, {500, 300, 300}},
        {"B enters nothing and quits after A", 600, 0, {600, 500, 120}},
        {"B's score beats A's", 200, 700, {700, 500, 200}},
        {"A's entry drops B's below the table", 400, 130, {500, 400, 130}},
    };
    for (const auto& c : cases) {
        ScopedTempDir folder;
        folder.write("hiscores.txt", "500\n120\n7\n");
        Game a{fileTable(), fileTable()};
        Game b{fileTable(), fileTable()};
        // A enters its score and quits; B, started as early, enters its own later and quits last.
        if (c.scoreA != 0) {
            EXPECT_TRUE(enterTopScore("hiscores.txt", c.scoreA, a.table, a.seen)) << c.what;
        }
        EXPECT_TRUE(saveTopScores("hiscores.txt", a.table, a.seen)) << c.what;
        if (c.scoreB != 0) enterTopScore("hiscores.txt", c.scoreB, b.table, b.seen);
        EXPECT_TRUE(saveTopScores("hiscores.txt", b.table, b.seen)) << c.what;
        EXPECT_EQ(fileTable(), c.expected) << c.what;
        EXPECT_EQ(b.table, c.expected) << c.what << ": the game shows what it saved";
        EXPECT_EQ(filesIn(folder.path()), 1) << c.what;
    }
}

// A score that beat the table a game read at its start, but not what another game
// saved since, has not entered: no "NEW TOP SCORE" for it, and the file keeps the better ones.
TEST(HighScoreTable, AScoreEntersTheTableTheFileHoldsByNow) {
    ScopedTempDir folder;
    folder.write("hiscores.txt", "500\n120\n7\n");
    TopScores table = fileTable();
    TopScores seen = table;
    folder.write("hiscores.txt", "900\n800\n700\n");  // another game's save meanwhile
    EXPECT_FALSE(enterTopScore("hiscores.txt", 600, table, seen));
    EXPECT_EQ(fileTable(), (TopScores{900, 800, 700}));
    EXPECT_EQ(table, (TopScores{900, 800, 700}));
    EXPECT_FALSE(enterTopScore("hiscores.txt", 600, table, seen)) << "tried again at the next frame";
}

// Two processes entering scores as fast as they can into one file (one the odd ones,
// the other the even ones, each from the table it read at its start): none is lost.
TEST(HighScoreTable, TwoProcessesSavingAtOnceKeepTheUnion) {
    ScopedTempDir folder;
    ASSERT_TRUE(saveAsMade({0, 0, 0}));
    constexpr std::int32_t kLast = 400;
    pid_t children[2];
    for (int parity = 0; parity < 2; ++parity) {
        children[parity] = fork();
        ASSERT_GE(children[parity], 0);
        if (children[parity] != 0) continue;
        TopScores table = {0, 0, 0};
        TopScores seen = {0, 0, 0};
        for (std::int32_t score = 1 + parity; score <= kLast - 1 + parity; score += 2) {
            enterTopScore("hiscores.txt", score, table, seen);
        }
        _exit(saveTopScores("hiscores.txt", table, seen) ? 0 : 1);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(fileTable(), (TopScores{kLast, kLast - 1, kLast - 2}));
    EXPECT_EQ(filesIn(folder.path()), 1);
}

// A writer holding the folder's lock (here stopped mid-save, as by Ctrl-Z) neither
// hangs another game's save for good nor loses its temporary file to it.
TEST(HighScoreTable, ALiveWritersTemporaryIsKeptAndItsLockWaitedForAWhile) {
    ScopedTempDir folder;
    ASSERT_TRUE(saveAsMade({3, 2, 1}));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const FolderLock lock("hiscores.txt");
        folder.write("hiscores.txt." + std::to_string(getpid()) + ".new", "9\n");
        (void)!write(ready[1], "x", 1);
        pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_TRUE(saveAsMade({9, 8, 7}));
    EXPECT_TRUE(fs::exists("hiscores.txt." + std::to_string(writer) + ".new"));
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(fileTable(), (TopScores{9, 8, 7}));
    EXPECT_TRUE(saveAsMade({9, 8, 7}));
    EXPECT_EQ(filesIn(folder.path()), 1) << "the killed writer's temporary went with the next save";
}
