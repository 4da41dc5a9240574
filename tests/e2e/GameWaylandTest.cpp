// The real game on a Wayland desktop with no X display in its environment: it opens
// its window through SDL's Wayland driver with the depth buffer it asks for, shows the
// table and ends as it should; it takes keys and saves the scores, is a Wayland client
// beside Xwayland, saves the scores when the desktop goes away and not when an X server
// it never drew on does, and draws at a scaled output's pixel density.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "support/WestonDesktop.h"
#include "support/WindowImage.h"

namespace {
// Weston's desktop is grey; the game's table is strong colour.
bool isColourful(const Pixel& p) {
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
}

// What weston's window on the X server shows: the whole Wayland desktop.
WindowImage desktopImage(const XServer& server) {
    ::Display* display = XOpenDisplay(server.display().c_str());
    if (display == nullptr) return WindowImage(server.display(), 0);
    const Window root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return WindowImage(server.display(), root);
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(GameWayland, StartsWithOnlyAWaylandDisplayAndShowsTheTable) {
    XServer server;
    ASSERT_TRUE(server.running());
    WestonDesktop desktop(server);
    ASSERT_TRUE(desktop.running()) << "weston did not come up on " << server.display();
    ScopedTempDir folder;
    copyShippedTable(folder.path());
    GameOptions options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
    options.environment = desktop.clientEnvironment();
    // SDL's Wayland driver unloads the libraries it opened before a sanitizer build's
    // leak check runs, which then finds their start-up tables with no library left to
    // tell them by. The game's own code is the same as on X11, where the check runs.
    options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    GameProcess game(folder.path(), server, options);
    ASSERT_TRUE(game.started());

    ASSERT_TRUE(game.waitForOutput("Level loaded correctly.\n")) << game.debugOutput();
    const std::string output = game.debugOutput();
    // Asked once, and on Wayland SDL is given exactly what it asks for.
    EXPECT_EQ(occurrences(output, "Depth buffer: "), 1) << output;
    EXPECT_NE(output.find("Depth buffer: asked for 24 bits, got 24 (video driver wayland).\n"), std::string::npos)
        << output;
    constexpr int kTablePixels = 20000;  // the table fills about 100,000 pixels of the window
    EXPECT_TRUE(eventually(std::chrono::seconds(20), [&] {
        const WindowImage image = desktopImage(server);
        return !image.empty() && image.count(0, 0, image.width(), image.height(), isColourful) > kTablePixels;
    }));
    game.signal(SIGTERM);
    EXPECT_EQ(game.waitForExit(), std::optional<int>(0)) << game.debugOutput();
}
// The game as a Wayland desktop's player has it: started, drawn, keys, quitting and the
// scores, beside Xwayland, and when a server goes away.
class GameOnWaylandDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        copyShippedTable(folder.path());
    }

    // Starts the game as a client of the desktop, with no DISPLAY unless one is given,
    // and waits for its first frame.
    void start(const WestonDesktop& desktop, const std::string& display = "") {
        ASSERT_TRUE(desktop.running()) << "weston did not come up on " << server.display();
        GameOptions options;
        options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
        options.environment = desktop.clientEnvironment();
        if (!display.empty()) options.environment.push_back("DISPLAY=" + display);
        options.environment.push_back("LD_PRELOAD=" PINBALL_SWAP_LOG_LIBRARY);
        options.environment.push_back("PINBALL_SWAP_LOG=" + swaps().string());
        // The leak check is off for SDL's Wayland driver, as above.
        options.environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
        game.emplace(folder.path(), server, options);
        ASSERT_TRUE(game->started());
        ASSERT_TRUE(game->waitForOutput("Level loaded correctly.\n", std::chrono::seconds(60))) << game->debugOutput();
        ASSERT_TRUE(eventually(std::chrono::seconds(60), [&] { return hasSwapped(); }))
            << "a first frame: " << game->debugOutput();
    }

    std::filesystem::path swaps() const { return folder.path() / "swaps.log"; }
    bool hasSwapped() const {
        std::error_code missing;
        const std::uintmax_t bytes = std::filesystem::file_size(swaps(), missing);
        return !missing && bytes > 0;
    }

    // Removes the score file the game made as it started, so finding it again shows a save.
    void forgetTheScores() const { std::filesystem::remove(folder.path() / "hiscores.txt"); }

    // How many rows of the desktop the table's colour spans.
    int tableRows() const {
        const WindowImage image = desktopImage(server);
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (image.count(0, y, image.width(), y + 1, isColourful) == 0) continue;
            top = std::min(top, y);
            bottom = y;
        }
        return bottom >= top ? bottom - top + 1 : 0;
    }

    XServer server{"1920x1400x24"};
    ScopedTempDir folder;
    std::optional<GameProcess> game;
};

TEST_F(GameOnWaylandDesktop, TakesKeysQuitsAndSavesTheScoresWithNoXServer) {
    WestonDesktop desktop(server);
    ASSERT_NO_FATAL_FAILURE(start(desktop));
    forgetTheScores();
    desktop.pressKey("q", 512, 400);
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0)) << game->debugOutput();
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");
    EXPECT_NE(game->debugOutput().find("The view is 800 x 600 pixels, 1 to a point.\n"), std::string::npos)
        << game->debugOutput();
}

TEST_F(GameOnWaylandDesktop, IsAWaylandClientBesideXwayland) {
    WestonDesktop desktop(server, DesktopOptions{.xwayland = true});
    ASSERT_FALSE(desktop.xwaylandDisplay().empty());
    ASSERT_NO_FATAL_FAILURE(start(desktop, desktop.xwaylandDisplay()));
    EXPECT_FALSE(desktop.hasXwaylandWindow("pinball")) << "no X11 window: drawn at the output's own pixel density";
    desktop.pressKey("q", 512, 400);
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0)) << game->debugOutput();
}

TEST_F(GameOnWaylandDesktop, ADesktopThatGoesAwaySavesTheScoresAndSaysSo) {
    WestonDesktop desktop(server);
    ASSERT_NO_FATAL_FAILURE(start(desktop));
    forgetTheScores();
    desktop.kill();
    EXPECT_EQ(game->waitForExit(), std::optional<int>(1)) << game->debugOutput();
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");
    EXPECT_NE(game->debugOutput().find("Lost the connection to the display; the top scores are saved.\n"),
              std::string::npos)
        << game->debugOutput();
}

TEST_F(GameOnWaylandDesktop, AnXServerItDoesNotDrawOnMayGoAway) {
    WestonDesktop desktop(server);
    XServer another;
    ASSERT_TRUE(another.running());
    ASSERT_NO_FATAL_FAILURE(start(desktop, another.display()));
    another.kill();
    EXPECT_FALSE(game->waitForExit(std::chrono::seconds(3)).has_value()) << game->debugOutput();
    desktop.pressKey("q", 512, 400);
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0)) << game->debugOutput();
    EXPECT_EQ(game->debugOutput().find("Lost the connection"), std::string::npos) << game->debugOutput();
}

// On an output scaled by two the window keeps its 800 x 600 and is drawn with twice as
// many pixels each way: the table fills the window, not its lower-left quarter (about
// 1100 rows against 550), and the HUD's glyphs are made for two pixels a point.
TEST_F(GameOnWaylandDesktop, DrawsAtTheScaledOutputsPixelDensity) {
    WestonDesktop desktop(server, DesktopOptions{.width = 840, .height = 640, .scale = 2});
    ASSERT_NO_FATAL_FAILURE(start(desktop));
    EXPECT_TRUE(game->waitForOutput("The view is 1600 x 1200 pixels, 2 to a point.\n")) << game->debugOutput();
    int rows = 0;
    EXPECT_TRUE(eventually(std::chrono::seconds(20), [&] { return (rows = tableRows()) > 900; })) << rows << " rows";
    desktop.pressKey("q", 840, 660);
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0)) << game->debugOutput();
}

}  // namespace
