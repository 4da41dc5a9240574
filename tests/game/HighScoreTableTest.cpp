/*
 * Checks how three top scores are read, inserted and written, using real files in a temporary
 * folder made anew by each test. The tests pass relative names such as hiscores.txt, which works
 * because the folder is also the current directory while it exists. Reading is tried on malformed
 * content and on things that are no regular file, writing on links, modes and permissions. The
 * last test kills a writing process again and again to show that a save replaces the table as a
 * whole.
 */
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
        // Clears what the previous case made; for the device case this removes the link, not its
        // target.
        fs::remove_all("hiscores.txt");
        c.make();
        // symlink_status does not follow links, so the device case notes a link here. The last
        // check then fails if the refused write replaced the link with a file.
        const fs::file_type kind = fs::symlink_status("hiscores.txt").type();
        TopScores scores = {1, 2, 3};
        std::string problem;
        EXPECT_EQ(readTopScores("hiscores.txt", scores, problem), ScoreFile::unreadable) << c.what;
        EXPECT_EQ(scores, (TopScores{0, 0, 0})) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
        EXPECT_FALSE(writeTopScores("hiscores.txt", {1, 2, 3})) << c.what << ": never written over";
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
    ASSERT_TRUE(writeTopScores("hiscores.txt", {500, -12, 0}));
    EXPECT_EQ(folder.read("hiscores.txt"), "500\n-12\n0\n");
    // A temporary file left beside the table would make this 2.
    EXPECT_EQ(filesIn(folder.path()), 1);
}

// Saving changes the table's contents and nothing else about the file.
TEST(HighScoreTable, SavingKeepsLinksModesAndFilesItCannotRead) {
    const std::string kNew = "9\n8\n7\n";
    const std::string kOld = "1\n2\n3\n";
    struct Case {
        const char* what;
        std::function<void(const ScopedTempDir&)> before;
        // Runs the save without root's rights, since root ignores the permission bits these cases
        // depend on.
        bool unprivileged;
        // The expected result. It also decides whether the file holds kNew or kOld afterwards and
        // whether stderr stays empty.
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
             // 0604 is a mode that a newly made file would not get from the umask of 022 (that
             // gives 0644), so a save that lost the old mode would be noticed.
             chmod("hiscores.txt", 0604);
         },
         false, true, [](const ScopedTempDir&) { EXPECT_EQ(modeOf("hiscores.txt"), 0604u); }},
        {"a new file follows the umask",
         [](const ScopedTempDir&) { umask(027); }, false, true,
         [](const ScopedTempDir&) {
             // The umask belongs to the whole process, so it is put back before the check. The new
             // file's mode is 0666 without the bits of 027, which is 0640.
             umask(022);
             EXPECT_EQ(modeOf("hiscores.txt"), 0640u);
         }},
        {"a temporary file a kill left behind is replaced",
         [&](const ScopedTempDir& f) { f.write("hiscores.txt.new", "half a tab"); }, false, true,
         [&](const ScopedTempDir& f) { EXPECT_EQ(filesIn(f.path()), 1); }},
        {"a file in a folder that takes no new file is written in place",
         [&](const ScopedTempDir& f) {
             f.write("hiscores.txt", kOld);
             chmod("hiscores.txt", 0666);
             // Without write permission on the folder no temporary file can be made beside the
             // table; the table itself stays writable through its 0666.
             chmod(f.path().c_str(), 0555);
         },
         true, true, [&](const ScopedTempDir& f) { EXPECT_EQ(filesIn(f.path()), 1); }},
        {"a file that cannot be read is never written over",
         [&](const ScopedTempDir& f) {
             f.write("hiscores.txt", kOld);
             chmod("hiscores.txt", 0222);
             // The open folder would allow a new file to be renamed over the table, so the refusal
             // must come from the table being unreadable.
             chmod(f.path().c_str(), 0777);
         },
         true, false, [](const ScopedTempDir&) {}},
    };
    for (const Case& c : cases) {
        ScopedTempDir folder;
        c.before(folder);
        const auto save = [] { return writeTopScores("hiscores.txt", {9, 8, 7}); };
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.unprivileged ? runUnprivileged(save) : save(), c.saved) << c.what;
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message.empty(), c.saved) << c.what << ": " << message;
        // Gives back the rights needed to look into the folder and clean it up. The file's mode is
        // reset for the unprivileged cases alone, because the check further down still compares
        // the modes of others.
        chmod(folder.path().c_str(), 0700);
        if (c.unprivileged) chmod("hiscores.txt", 0600);
        EXPECT_EQ(folder.read("hiscores.txt"), c.saved ? kNew : kOld) << c.what;
        c.check(folder);
    }
}

TEST(HighScoreTable, UnwritableFolderFailsWithOneLineAndKeepsGoing) {
    ScopedTempDir folder;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writeTopScores("missing-folder/hiscores.txt", {1, 2, 3}));
    const std::string message = testing::internal::GetCapturedStderr();
    // This check also rules out an empty message, which would pass the next one: both sides would
    // then be npos.
    EXPECT_NE(message.find("missing-folder/hiscores.txt"), std::string::npos);
    EXPECT_EQ(message.find('\n'), message.size() - 1);
}

// A writer killed at a random moment leaves the old table or the new one, never a
// broken file.
TEST(HighScoreTable, KilledWriterLeavesAWholeTable) {
    ScopedTempDir folder;
    const TopScores first = {300, 200, 100};
    // The two tables differ in every line and in length, 12 bytes against 21, so a cut or mixed
    // file would match neither.
    const TopScores second = {1234567, 234567, 34567};
    ASSERT_TRUE(writeTopScores("hiscores.txt", first));
    // The fixed seed repeats the same series of pauses in every run, though where the kill lands
    // still varies.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        // Must stop the test when fork fails: kill with -1 would send the signal to every process
        // the user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test framework and
            // run the remaining tests a second time.
            for (;;) {
                writeTopScores("hiscores.txt", second);
                writeTopScores("hiscores.txt", first);
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(200, 5000)(random));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that nothing writes while the table is read.
        waitpid(child, nullptr, 0);
        TopScores scores;
        std::string problem;
        ASSERT_EQ(readTopScores("hiscores.txt", scores, problem), ScoreFile::read);
        EXPECT_TRUE(scores == first || scores == second) << scores[0] << " " << scores[1] << " " << scores[2];
        // Holds across all 20 rounds: leftovers of killed writers do not pile up, because the next
        // save reuses the temporary file's name.
        EXPECT_LE(filesIn(folder.path()), 2) << "the table and at most one temporary file";
    }
}
