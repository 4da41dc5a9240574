// The real game on the shipped table: it starts, writes its height map and top scores
// with their exact layouts, and ends as it should, also on a broken level file.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <optional>
#include <string>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {
constexpr std::size_t kHeightFileBytes = 201021;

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
    EXPECT_NE(game.debugOutput().find("Loaded meshes.\n"), std::string::npos);

    const std::string heights = folder.read("height.txt");
    EXPECT_EQ(heights.size(), kHeightFileBytes);
    EXPECT_EQ(std::count(heights.begin(), heights.end(), '\n'), 111);
    EXPECT_EQ(heights.substr(0, 9), "0.000000 ");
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
