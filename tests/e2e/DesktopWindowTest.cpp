// The real game's window on a desktop: fullscreen under a window manager, pausing,
// and putting the view back after a drag, seen in the window's pixels.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "support/WindowImage.h"

namespace {
using namespace std::chrono_literals;

bool isBlack(Pixel p) { return p.r == 0 && p.g == 0 && p.b == 0; }
bool isLight(Pixel p) { return p.r > 180 && p.g > 180 && p.b > 180; }

// "Paused" stands in the middle of the 800 x 600 view; its right half ("sed") is clear
// of the table's light parts (the ramp funnel's right rail runs under its left half).
constexpr int kBannerLeft = 402, kBannerTop = 288, kBannerRight = 436, kBannerBottom = 308;

bool sameImage(const WindowImage& a, const WindowImage& b) {
    if (a.empty() || a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Pixel p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
        }
    }
    return true;
}

// A window manager has taken charge of the screen once it names its check window.
bool windowManagerRuns(const XServer& server) {
    ::Display* display = XOpenDisplay(server.display().c_str());
    if (display == nullptr) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* value = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                       &remaining, &value);
    const bool found = value != nullptr && count == 1;
    if (value != nullptr) XFree(value);
    XCloseDisplay(display);
    return found;
}

class DesktopWindow : public ::testing::Test {
protected:
    // The game on a server of this screen size, under a window manager when asked.
    void start(const std::string& screen, bool withWindowManager) {
        server.emplace(screen);
        ASSERT_TRUE(server->running());
        if (withWindowManager) {
            // It ends by itself when its server does.
            server->run("openbox --sm-disable >/dev/null 2>&1 & echo");
            ASSERT_TRUE(eventually(20s, [&] { return windowManagerRuns(*server); })) << "openbox is needed";
        }
        copyShippedTable(folder.path());
        game.emplace(folder.path(), *server);
        ASSERT_TRUE(game->waitForOutput("Level loaded correctly.\n")) << game->debugOutput();
        windowId = game->findWindow();
        ASSERT_FALSE(windowId.empty());
        run(withWindowManager ? "windowactivate --sync " + windowId : "windowfocus --sync " + windowId);
    }

    void run(const std::string& xdotoolArguments) const { server->run("xdotool " + xdotoolArguments); }

    std::string geometry() const { return server->run("xdotool getwindowgeometry " + windowId + " | grep Geometry"); }

    WindowImage capture() const { return WindowImage(server->display(), static_cast<Window>(std::stoul(windowId))); }

    // Holds a key until the condition shows (a frame must see it down), then lets go.
    bool holdKeyUntil(const std::string& key, const std::function<bool()>& shown) const {
        run("keydown " + key);
        const bool seen = eventually(20s, shown);
        run("keyup " + key);
        return seen;
    }

    // Pauses the game and waits for a frame that no longer changes.
    WindowImage pauseAndCapture() const {
        EXPECT_TRUE(holdKeyUntil("p", [&] { return bannerPixels() > 20; })) << "Paused shows in the middle";
        WindowImage still = capture();
        eventually(20s, [&] {
            WindowImage now = capture();
            const bool same = sameImage(now, still);
            still = std::move(now);
            return same;
        });
        return still;
    }

    int bannerPixels() const { return capture().count(kBannerLeft, kBannerTop, kBannerRight, kBannerBottom, isLight); }

    // Drags the view right with the left button, in steps the game takes as a drag.
    void dragUntilTheViewChanges(const WindowImage& before) const {
        run("mousemove --window " + windowId + " 300 300");
        run("mousedown 1");
        EXPECT_TRUE(eventually(20s, [&] {
            run("mousemove_relative -- 15 0");
            return !sameImage(capture(), before);
        }));
        run("mouseup 1");
    }

    std::optional<XServer> server;
    ScopedTempDir folder;
    std::optional<GameProcess> game;
    std::string windowId;
};
}  // namespace

// On a 5:4 screen the 4:3 view keeps its ratio: 1280 x 960 from the lower left, with
// the top rows left black, and the HUD where it belongs in that view.
TEST_F(DesktopWindow, F11FillsTheScreenWithTheViewAtItsRatioAndComesBack) {
    start("1280x1024x24", true);
    ASSERT_EQ(geometry(), "  Geometry: 800x600");
    ASSERT_TRUE(holdKeyUntil("F11", [&] { return geometry() == "  Geometry: 1280x1024"; })) << geometry();
    // "Player: Player1" stands at (0.65, 0.45) of the view: x 1056, y 1024 - 696; "Z, / -
    // Tilt" of the help at (-1, 0.17): x 0, y 1024 - 562.
    const auto playerLine = [](const WindowImage& image) { return image.count(1056, 310, 1200, 332, isLight); };
    const auto helpLine = [&] { return capture().count(0, 448, 80, 468, isLight); };
    EXPECT_TRUE(eventually(20s, [&] {
        const WindowImage image = capture();
        const int aboveTheView = image.count(0, 0, 1280, 64, [](Pixel p) { return !isBlack(p); });
        return image.width() == 1280 && aboveTheView == 0 && playerLine(image) > 40;
    }));
    // The help shows only while H is held: once it is gone again, the game has seen
    // every key up, and F11 can go down anew.
    EXPECT_TRUE(holdKeyUntil("h", [&] { return helpLine() > 20; }));
    EXPECT_TRUE(eventually(20s, [&] { return helpLine() == 0; }));
    EXPECT_TRUE(holdKeyUntil("F11", [&] { return geometry() == "  Geometry: 800x600"; })) << geometry();
}

TEST_F(DesktopWindow, HomeAndAMiddleClickPutTheViewBackAfterADrag) {
    start("1024x768x24", false);
    const WindowImage startView = pauseAndCapture();
    dragUntilTheViewChanges(startView);
    EXPECT_TRUE(holdKeyUntil("Home", [&] { return sameImage(capture(), startView); }));
    dragUntilTheViewChanges(startView);
    run("mousedown 2");
    EXPECT_TRUE(eventually(20s, [&] { return sameImage(capture(), startView); }));
    run("mouseup 2");
}

TEST_F(DesktopWindow, APausedGameStandsStillUntilPResumesIt) {
    start("1024x768x24", false);
    const WindowImage paused = pauseAndCapture();
    std::this_thread::sleep_for(1s);   // time in which a running ball would move
    EXPECT_TRUE(sameImage(capture(), paused));
    EXPECT_TRUE(holdKeyUntil("p", [&] { return bannerPixels() == 0; }));
}

// Another program's window takes the keyboard focus, as a click into it would.
TEST_F(DesktopWindow, LosingTheFocusPausesAndOnlyAFlipperKeyResumes) {
    start("1024x768x24", false);
    ::Display* display = XOpenDisplay(server->display().c_str());
    ASSERT_NE(display, nullptr);
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(display, other);
    XSync(display, False);
    EXPECT_TRUE(eventually(20s, [&] {
        XSetInputFocus(display, other, RevertToParent, CurrentTime);
        XSync(display, False);
        return bannerPixels() > 20;
    })) << "Paused shows";
    run("windowfocus --sync " + windowId);
    std::this_thread::sleep_for(1s);   // time in which a game resuming by itself would
    EXPECT_GT(bannerPixels(), 20);
    EXPECT_TRUE(holdKeyUntil("Shift_L", [&] { return bannerPixels() == 0; }));
    XCloseDisplay(display);
}
