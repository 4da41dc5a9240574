// The real game on the shipped table: it starts, writes its height map and top scores
// with their exact layouts, and ends as it should, also on a broken level file.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {
constexpr std::size_t kHeightFileBytes = 201021;

// The height map is written once, through a rename, while the game starts.
bool waitForFile(const ScopedTempDir& folder, const char* name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(folder.path() / name)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class GameRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.running()); }

    XServer server;
    ScopedTempDir folder;
};
}  // namespace

TEST_F(GameRun, StartsOnTheShippedTableAndSavesTheScoresOnSigterm) {
    copyShippedTable(folder.path());
    GameProcess game(folder.path(), server);
    ASSERT_TRUE(game.waitForOutput("Level loaded correctly.\n")) << game.debugOutput();
    ASSERT_FALSE(game.findWindow().empty());
    ASSERT_TRUE(waitForFile(folder, "height.txt"));
    EXPECT_NE(game.debugOutput().find("Loaded meshes.\n"), std::string::npos);

    const std::string heights = folder.read("height.txt");
    EXPECT_EQ(heights.size(), kHeightFileBytes);
    EXPECT_EQ(std::count(heights.begin(), heights.end(), '\n'), 111);
    const std::regex row("(\\d\\.\\d{6} ){201}\r\n");
    for (std::size_t start = 0; start + 1811 <= heights.size(); start += 1811) {
        ASSERT_TRUE(std::regex_match(heights.substr(start, 1811), row)) << "row at byte " << start;
    }
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");

    folder.write("hiscores.txt", "garbage that the game must replace\n");
    game.signal(SIGTERM);
    EXPECT_EQ(game.waitForExit(), std::optional<int>(0));
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");
}

TEST_F(GameRun, KeepsTheTopScoresOfAnEarlierRun) {
    copyShippedTable(folder.path());
    folder.write("hiscores.txt", "500\n120\n7\n");
    GameProcess game(folder.path(), server);
    ASSERT_TRUE(game.waitForOutput("Level loaded correctly.\n")) << game.debugOutput();
    game.signal(SIGTERM);
    EXPECT_EQ(game.waitForExit(), std::optional<int>(0));
    EXPECT_EQ(folder.read("hiscores.txt"), "500\n120\n7\n");
}

TEST_F(GameRun, BrokenOrMissingLevelEndsWithStatus255) {
    const struct {
        const char* what;
        std::optional<std::string> level;
        const char* message;
    } cases[] = {
        {"no mesh", std::string("Meshes: 0\n"), "Failed to load level.\n"},
        {"no level file", std::nullopt, "Error: : No such file or directory\n"},
    };
    for (const auto& c : cases) {
        ScopedTempDir caseFolder;
        if (c.level) caseFolder.write("asciitest.txt", *c.level);
        GameProcess game(caseFolder.path(), server);
        EXPECT_EQ(game.waitForExit(), std::optional<int>(255)) << c.what;
        EXPECT_NE(game.debugOutput().find(c.message), std::string::npos) << c.what << ": " << game.debugOutput();
        EXPECT_NE(game.debugOutput().find("Failed to load level.\n"), std::string::npos) << c.what;
    }
}
