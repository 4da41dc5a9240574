#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "game/HighScoreTable.h"
#include "support/TempDir.h"

namespace {
TopScores readFrom(const ScopedTempDir& folder, const std::string& content) {
    folder.write("hiscores.txt", content);
    TopScores scores = {-1, -1, -1};
    EXPECT_TRUE(readTopScores("hiscores.txt", scores));
    return scores;
}
}  // namespace

TEST(HighScoreTable, ReadsTheLeadingIntegerOfEachLine) {
    ScopedTempDir folder;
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readFrom(folder, c.content), c.expected) << c.content;
    }
}

TEST(HighScoreTable, MissingFileReadsZeroAndReportsIt) {
    ScopedTempDir folder;
    TopScores scores = {1, 2, 3};
    EXPECT_FALSE(readTopScores("hiscores.txt", scores));
    EXPECT_EQ(scores, (TopScores{0, 0, 0}));
}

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
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(HighScoreTable, UnwritableFolderFailsWithOneLineAndKeepsGoing) {
    ScopedTempDir folder;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writeTopScores("missing-folder/hiscores.txt", {1, 2, 3}));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("missing-folder/hiscores.txt"), std::string::npos);
    EXPECT_EQ(message.find('\n'), message.size() - 1);
}

// A writer killed at a random moment leaves the old table or the new one, never a
// broken file.
TEST(HighScoreTable, KilledWriterLeavesAWholeTable) {
    ScopedTempDir folder;
    const TopScores first = {300, 200, 100};
    const TopScores second = {1234567, 234567, 34567};
    ASSERT_TRUE(writeTopScores("hiscores.txt", first));
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                writeTopScores("hiscores.txt", second);
                writeTopScores("hiscores.txt", first);
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(200, 5000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        TopScores scores;
        ASSERT_TRUE(readTopScores("hiscores.txt", scores));
        EXPECT_TRUE(scores == first || scores == second) << scores[0] << " " << scores[1] << " " << scores[2];
    }
}
