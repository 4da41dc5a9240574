// The real game under the test's X display: its window, its size and class, and the
// ways a desktop asks it to end (termination signals, a close request to the window).

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {
// Asks over its own connection to the test's display. Empty when the display can't be opened or
// the window has no class hint.
std::string windowClassOf(const XServer& server, Window window) {
    ::Display* display = XOpenDisplay(server.display().c_str());
    if (display == nullptr) return {};
    XClassHint hint{};
    std::string name;
    if (XGetClassHint(display, window, &hint) != 0) {
        // Xlib allocates both strings and the caller must free them, so the class is copied before
        // XFree.
        name = hint.res_class != nullptr ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XCloseDisplay(display);
    return name;
}

// The window's icon as the window manager reads it (_NET_WM_ICON: width, height,
// then one ARGB value per pixel); empty when the window has none.
std::vector<unsigned long> iconOf(const XServer& server, Window window) {
    ::Display* display = XOpenDisplay(server.display().c_str());
    if (display == nullptr) return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> icon;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, XA_CARDINAL, &type, &format, &count, &left,
                           &data) == Success &&
        data != nullptr && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        icon.assign(values, values + count);
    }
    if (data != nullptr) XFree(data);
    XCloseDisplay(display);
    return icon;
}

// Members are destroyed in reverse order: the game goes before the folder it works in and the
// server it draws on.
class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        copyShippedTable(folder.path());
        game.emplace(folder.path(), server);
        ASSERT_TRUE(game->started());
        windowId = game->findWindow();
        ASSERT_FALSE(windowId.empty()) << "no window named pinball appeared; the game wrote:\n" << game->debugOutput();
    }

    // stoul throws on an empty id; the ASSERT in SetUp keeps the test bodies from running with
    // one.
    Window window() const { return static_cast<Window>(std::stoul(windowId)); }

    XServer server;
    ScopedTempDir folder;  // the game's working folder
    std::optional<GameProcess> game;
    std::string windowId;
};

TEST_F(GameWindow, OpensAt800By600AndEndsWithStatusZeroOnSigterm) {
    const std::string geometry = server.run("xdotool getwindowgeometry " + windowId + " | grep Geometry");
    EXPECT_EQ(geometry, "  Geometry: 800x600");
    EXPECT_EQ(windowClassOf(server, window()), "MyClass");
    // SIGTERM kills a process by default, so status 0 means that the game handles the signal and
    // exits by itself.
    game->signal(SIGTERM);
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0));
}

TEST_F(GameWindow, SaysOnceWhatDepthBufferItAskedForAndGot) {
    ASSERT_TRUE(game->waitForOutput("Level loaded correctly.\n"));
    const std::string output = game->debugOutput();
    const std::string line = "Depth buffer: asked for 24 bits, got ";
    const std::size_t at = output.find(line);
    ASSERT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.find("Depth buffer: ", at + 1), std::string::npos) << "written more than once";
    // The X server offers 24 bits or more.
    EXPECT_GE(std::stoi(output.substr(at + line.size())), 24);
    EXPECT_NE(output.find(" (video driver x11).\n", at), std::string::npos);
}

TEST_F(GameWindow, CarriesTheGamesIconOfSixtyFourPixelsEachWay) {
    std::vector<unsigned long> icon;
    ASSERT_TRUE(eventually(std::chrono::seconds(20), [&] { return !(icon = iconOf(server, window())).empty(); }));
    ASSERT_GE(icon.size(), 2u);
    EXPECT_EQ(icon[0], 64u);
    EXPECT_EQ(icon[1], 64u);
    ASSERT_EQ(icon.size(), 2u + 64u * 64u);
    // The ball in the middle is opaque; the corners are clear.
    const auto alpha = [&](int x, int y) { return (icon[2u + static_cast<std::size_t>(y * 64 + x)] >> 24) & 0xffu; };
    EXPECT_EQ(alpha(0, 0), 0u);
    EXPECT_EQ(alpha(32, 40), 255u);
}

TEST_F(GameWindow, EndsWithStatusZeroWhenTheWindowIsAskedToClose) {
    // Without a delivered request there is no exit to wait for, hence ASSERT.
    ASSERT_TRUE(server.askToClose(window()));
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0));
}

TEST_F(GameWindow, EndsWithStatusZeroOnInterrupt) {
    game->signal(SIGINT);
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0));
}
}  // namespace
