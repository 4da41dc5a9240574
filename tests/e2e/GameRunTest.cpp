// The real game on the shipped table: it starts, writes its height map and top scores
// with their exact layouts, and ends as it should, also on a broken level file.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {
// 111 rows of kRowBytes (1811) make exactly 201021 bytes, so a file of this size has no header and
// no partial row.
constexpr std::size_t kHeightFileBytes = 201021;
constexpr std::size_t kRowBytes = 201 * 9 + 2;

// 201 fields of one digit, a point, six decimals and a space, then CR LF.
bool isHeightRow(const std::string& row) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t field = 0; field < 201; ++field) {
        const std::string text = row.substr(field * 9, 9);
        if (!digit(text[0]) || text[1] != '.' || text[8] != ' ') return false;
        if (!std::all_of(text.begin() + 2, text.begin() + 8, digit)) return false;
    }
    return row.substr(201 * 9) == "\r\n";
}

// The height map is written once, through a rename, while the game starts.
bool waitForFile(const ScopedTempDir& folder, const char* name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(folder.path() / name)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Starts just the X server; each test fills its folder before it creates the game, which reads its
// files from there.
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
    // Steps over whole rows; leftover bytes would show up in the size check above. ASSERT stops at
    // the first bad row, sparing a failure for each one after it.
    for (std::size_t start = 0; start + kRowBytes <= heights.size(); start += kRowBytes) {
        ASSERT_TRUE(isHeightRow(heights.substr(start, kRowBytes))) << "row at byte " << start;
    }
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");

    // The scores are already on disk while the game runs, so only by spoiling them here can the
    // last check prove that the exit writes them again.
    folder.write("hiscores.txt", "garbage that the game must replace\n");
    game.signal(SIGTERM);
    EXPECT_EQ(game.waitForExit(), std::optional<int>(0));
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");
}

TEST_F(GameRun, KeepsTheTopScoresOfAnEarlierRun) {
    copyShippedTable(folder.path());
    // Three different values in falling order, so a lost, reset or reordered score changes the
    // text.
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
        // nullopt leaves the file out altogether, which an empty string could not express.
        std::optional<std::string> level;
        const char* message;
    } cases[] = {
        {"no mesh", std::string("Meshes: 0\n"), "Failed to load level.\n"},
        {"no level file", std::nullopt, "Error: : No such file or directory\n"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, or the second would find the level file of the first.
        ScopedTempDir caseFolder;
        if (c.level) caseFolder.write("asciitest.txt", *c.level);
        GameProcess game(caseFolder.path(), server);
        // The exit comes first, so that the output is searched after the game has finished
        // writing.
        EXPECT_EQ(game.waitForExit(), std::optional<int>(255)) << c.what;
        EXPECT_NE(game.debugOutput().find(c.message), std::string::npos) << c.what << ": " << game.debugOutput();
        // A missing file must give this general line as well as its own message.
        EXPECT_NE(game.debugOutput().find("Failed to load level.\n"), std::string::npos) << c.what;
    }
}
