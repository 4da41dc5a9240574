// Playing the real game with real X key presses: the launcher, a flipper, the tilt
// and quitting, seen on the debug channel, in the window's pixels and in the files.
// The game may run slowly beside other tests, so each waits for what it looks for.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "support/WindowImage.h"

namespace {
using namespace std::chrono_literals;

bool isRed(Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool isYellow(Pixel p) { return p.r > 200 && p.g > 200 && p.b < 60; }
bool isWhite(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

class GameKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        copyShippedTable(folder.path());
        game.emplace(folder.path(), server);
        ASSERT_TRUE(game->waitForOutput("Level loaded correctly.\n")) << game->debugOutput();
        windowId = game->findWindow();
        ASSERT_FALSE(windowId.empty());
        // The keys go to the window with the keyboard focus; this server has no other.
        server.run("xdotool windowfocus --sync " + windowId);
        std::this_thread::sleep_for(1s);  // the first ball rolls onto the launcher
    }

    void keys(const std::string& xdotoolArguments) const { server.run("xdotool " + xdotoolArguments); }

    WindowImage capture() const { return WindowImage(server.display(), static_cast<Window>(std::stoul(windowId))); }

    XServer server;
    ScopedTempDir folder;
    std::optional<GameProcess> game;
    std::string windowId;
};
}  // namespace

TEST_F(GameKeys, HoldingSpaceChargesTheLauncherAndReleasingItSendsTheBallUpTheTable) {
    EXPECT_EQ(game->debugOutput().find("TARGET #"), std::string::npos);
    // On a busy machine the first ball may still be on its way to the launcher when
    // Space comes; a launch without the ball does nothing, so launch until it goes.
    bool launched = false;
    for (int attempt = 0; attempt < 4 && !launched; ++attempt) {
        keys("keydown space");
        std::this_thread::sleep_for(1100ms);
        keys("keyup space");
        // On its way up the lane the ball crosses the bands of the first three targets.
        launched = game->waitForOutput("TARGET #3 HIT.\n", 10s);
    }
    EXPECT_TRUE(launched) << game->debugOutput();
}

// E starts an extended game: the first mission shows under "Mission Status:", a launch
// scores the bands it rolls through and lights the ball saver in yellow, and its top
// scores stand in the lower left, all left of the table.
TEST_F(GameKeys, EStartsAnExtendedGameThatScoresTheLaunchAndLightsTheBallSaver) {
    const auto whiteIn = [&](int top, int bottom) { return capture().count(0, top, 200, bottom, isWhite); };
    const int missionTop = 228, missionBottom = 248;          // the line at y 0.19 of the view
    const int topScoresTop = 390, topScoresBottom = 410;      // "Extended Top Scores:" at y -0.35
    EXPECT_LT(whiteIn(missionTop, missionBottom), 20) << "nothing there in the classic game";
    keys("keydown e");
    std::this_thread::sleep_for(200ms);
    keys("keyup e");
    ASSERT_TRUE(game->waitForOutput("Mission: Bands and target 0/4 (mission 1, round 1)\n")) << game->debugOutput();
    EXPECT_TRUE(eventually(10s, [&] { return whiteIn(missionTop, missionBottom) > 100; }));
    EXPECT_GT(whiteIn(topScoresTop, topScoresBottom), 100);
    bool launched = false;
    for (int attempt = 0; attempt < 4 && !launched; ++attempt) {
        keys("keydown space");
        std::this_thread::sleep_for(1100ms);
        keys("keyup space");
        launched = game->waitForOutput("Award: Band 3, 5 points\n", 10s);
    }
    ASSERT_TRUE(launched) << game->debugOutput();
    // "Ball Save" stands in yellow for the first seconds after the launch.
    EXPECT_TRUE(eventually(5s, [&] { return capture().count(0, 260, 200, 330, isYellow) > 20; }));
    EXPECT_EQ(game->debugOutput().find("TARGET #"), std::string::npos) << "no classic target lines";
}

TEST_F(GameKeys, HoldingLeftShiftRaisesTheLeftFlipper) {
    // The left flipper lies in the lower left of the table, left of the centre.
    const int left = 250, top = 440, right = 400, bottom = 560;
    const WindowImage before = capture();
    ASSERT_FALSE(before.empty());
    const auto movedPixels = [&](const WindowImage& now) {
        int moved = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const Pixel a = before.at(x, y), b = now.at(x, y);
                moved += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
            }
        }
        return moved;
    };
    keys("keydown Shift_L");
    EXPECT_TRUE(eventually(10s, [&] { return movedPixels(capture()) > 200; }));
    keys("keyup Shift_L");
}

TEST_F(GameKeys, TappingZQuicklyTiltsTheGame) {
    // "TILTED!" stands in red right of the table, at (0.65, -0.5) of the view.
    const int left = 655, top = 425, right = 800, bottom = 460;
    const auto tiltedShows = [&] { return capture().count(left, top, right, bottom, isRed) > 20; };
    EXPECT_FALSE(tiltedShows());
    // Each tap counts the frames that see Z down; ten taps tilt a game running at its
    // pace, and a slowed one sees fewer frames per tap, so tap on until it tilts.
    int taps = 0;
    for (; taps < 40 && !tiltedShows(); ++taps) {
        keys("keydown z");
        std::this_thread::sleep_for(80ms);
        keys("keyup z");
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(eventually(2s, tiltedShows)) << taps << " taps";
}

TEST_F(GameKeys, EscapeEndsTheGameWithStatusZeroAndWritesTheTopScores) {
    folder.write("hiscores.txt", "stale\n");
    keys("keydown Escape");  // held until the game sees it: it never comes back up
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0));
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");
}
