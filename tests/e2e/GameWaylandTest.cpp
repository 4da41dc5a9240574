// The real game on a Wayland desktop with no X display in its environment: it opens
// its window through SDL's Wayland driver with the depth buffer it asks for, shows the
// table and ends as it should.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>

#include <algorithm>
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
}  // namespace
