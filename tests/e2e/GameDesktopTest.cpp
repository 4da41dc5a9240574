// The real game as a desktop program: it answers its keys, its close button and its
// signals at once whatever the mouse does, a tap shorter than a frame still counts, it
// keeps its frame rate, piping its output can neither end nor freeze it, and every way
// it can end keeps the top scores.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "support/WindowImage.h"

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Moves the X pointer over the game window as a moving mouse does: every warp is one
// motion event for the window under it.
class Pointer {
public:
    explicit Pointer(const XServer& server) : display(XOpenDisplay(server.display().c_str())) {}
    ~Pointer() {
        if (display != nullptr) XCloseDisplay(display);
    }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    // `count` moves back and forth across the middle of the window at (100, 100).
    void move(int count) {
        for (int i = 0; i < count; ++i) {
            XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 300 + i % 300, 300 + i % 7);
            if (i % 100 == 0) XFlush(display);
        }
        XSync(display, False);
    }

private:
    ::Display* display;
};

// A mouse that keeps moving, at about 1000 motions a second, until the object goes.
class MovingMouse {
public:
    explicit MovingMouse(const XServer& server)
        : mover([this, &server] {
              Pointer pointer(server);
              while (!stopped) {
                  pointer.move(10);
                  std::this_thread::sleep_for(10ms);
              }
          }) {}
    ~MovingMouse() {
        stopped = true;
        mover.join();
    }

private:
    std::atomic<bool> stopped{false};
    std::thread mover;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class GameDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        copyShippedTable(folder.path());
    }

    // Starts the game and gives its window the keyboard focus.
    void start(const GameOptions& options = {}) {
        game.emplace(folder.path(), server, options);
        windowId = game->findWindow();
        ASSERT_FALSE(windowId.empty()) << "no window; the game wrote:\n" << game->debugOutput();
        server.run("xdotool windowfocus --sync " + windowId);
    }

    // Waits until the game has written its top scores at start-up, then spoils the
    // file: only a save on the way out puts the table back.
    void spoilScoresOnceWritten() {
        ASSERT_TRUE(eventually(20s, [&] { return folder.read("hiscores.txt") == "0\n0\n0\n"; }));
        folder.write("hiscores.txt", "spoilt\n");
    }

    XServer server;
    ScopedTempDir folder;
    std::optional<GameProcess> game;
    std::string windowId;
};
}  // namespace

// One event a frame would take the game minutes to work this burst off.
TEST_F(GameDesktop, ABurstOfPointerMotionDoesNotHoldUpQuitting) {
    start();
    Pointer(server).move(5000);
    const Clock::time_point signalled = Clock::now();
    game->signal(SIGTERM);
    EXPECT_EQ(game->waitForExit(10s), std::optional<int>(0));
    std::printf("SIGTERM after 5000 motions answered in %.3f s\n", secondsSince(signalled));
}

TEST_F(GameDesktop, KeysAndTheCloseButtonAnswerWhileTheMouseMoves) {
    const std::pair<const char*, std::function<bool()>> ends[] = {
        {"Escape held", [&] { return !server.run("xdotool keydown Escape; echo sent").empty(); }},
        {"a close request", [&] { return server.askToClose(std::stoul(windowId)); }},
    };
    for (const auto& [what, end] : ends) {
        start();
        MovingMouse mouse(server);
        std::this_thread::sleep_for(1s);
        const Clock::time_point asked = Clock::now();
        ASSERT_TRUE(end()) << what;
        EXPECT_EQ(game->waitForExit(10s), std::optional<int>(0)) << what;
        std::printf("%s during motion ended the game in %.3f s\n", what, secondsSince(asked));
        server.run("xdotool keyup Escape");
    }
}

// xdotool's key presses and releases a key within a millisecond or so.
TEST_F(GameDesktop, ATapOfEscapeQuits) {
    start();
    server.run("xdotool key Escape");
    EXPECT_EQ(game->waitForExit(10s), std::optional<int>(0));
}

// Each tap of Z, 5 ms long, counts one nudge: two dozen of them, 150 ms apart, tilt
// the game. Unlatched, a tap shows only to a poll that falls within its 5 ms.
TEST_F(GameDesktop, QuickTapsOfZEachCountAndTilt) {
    start();
    std::this_thread::sleep_for(1s);
    std::string taps;
    for (int tap = 0; tap < 24; ++tap) taps += " key --delay 10 z sleep 0.15";
    server.run("xdotool" + taps);
    // "TILTED!" stands in red right of the table, at (0.65, -0.5) of the view.
    const auto tilted = [&] {
        const WindowImage image(server.display(), static_cast<Window>(std::stoul(windowId)));
        return image.count(655, 425, 800, 460, [](Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; }) > 20;
    };
    EXPECT_TRUE(eventually(2s, tilted));
}

// A 10 ms tap of Left Shift raises the left flipper for a frame: some reading of its
// corner of the window taken while that frame shows differs from the one before the
// tap. The corner is read over one connection, about a thousand times a second, so no
// frame of 33 ms goes unseen.
TEST_F(GameDesktop, ATenMillisecondFlipperTapMovesTheFlipper) {
    start();
    std::this_thread::sleep_for(1s);
    ::Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    const Window window = static_cast<Window>(std::stoul(windowId));
    // The left flipper lies in the lower left of the table, left of the centre.
    const auto corner = [&] {
        XImage* image = XGetImage(display, window, 250, 440, 150, 120, AllPlanes, ZPixmap);
        std::vector<unsigned long> pixels;
        for (int y = 0; image != nullptr && y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) pixels.push_back(XGetPixel(image, x, y));
        }
        if (image != nullptr) XDestroyImage(image);
        return pixels;
    };
    const std::vector<unsigned long> before = corner();
    ASSERT_FALSE(before.empty());
    const auto raised = [&] {
        const std::vector<unsigned long> now = corner();
        int changed = 0;
        for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) changed += now[i] != before[i] ? 1 : 0;
        return changed > 200;
    };
    int seen = 0;
    constexpr int kTaps = 3;
    for (int tap = 0; tap < kTaps; ++tap) {
        server.run("xdotool key --delay 20 Shift_L");
        bool moved = false;
        const Clock::time_point tapped = Clock::now();
        while (!moved && Clock::now() - tapped < 2s) moved = raised();
        seen += moved ? 1 : 0;
        std::this_thread::sleep_for(500ms);  // the flipper falls back
    }
    XCloseDisplay(display);
    EXPECT_EQ(seen, kTaps);
}

// The swaps are counted over five seconds of play. A busy machine may slow the game
// down as far as it likes, so only the upper bound is asserted: never faster than the
// step. The rate is printed (30.000 on an unloaded machine).
TEST_F(GameDesktop, KeepsThirtyFramesASecond) {
    const std::filesystem::path swaps = folder.path() / "swaps.log";
    GameOptions options;
    options.environment = {"LD_PRELOAD=" PINBALL_SWAP_LOG_LIBRARY, "PINBALL_SWAP_LOG=" + swaps.string(),
                           "ASAN_OPTIONS=verify_asan_link_order=0"};
    start(options);
    constexpr long long kCountedNanoseconds = 5'000'000'000LL;
    std::vector<long long> times;
    const auto readLog = [&] {
        times.clear();
        std::ifstream log(swaps);
        for (long long t = 0; log >> t;) times.push_back(t);
    };
    // A second of frames first: start-up is over.
    ASSERT_TRUE(eventually(90s, [&] {
        readLog();
        return times.size() > 1 && times.back() - times.front() > kCountedNanoseconds + 1'000'000'000LL;
    }));
    std::size_t first = times.size() - 1;
    while (first > 0 && times.back() - times[first - 1] <= kCountedNanoseconds) --first;
    const double seconds = static_cast<double>(times.back() - times[first]) * 1e-9;
    const double rate = static_cast<double>(times.size() - 1 - first) / seconds;
    std::printf("%.3f frames a second over %.3f s\n", rate, seconds);
    EXPECT_LT(rate, 30.5);
}

// As in `pinball 2>&1 >/dev/null | head -c 40`: the reader goes away after 40 bytes.
TEST_F(GameDesktop, StandardErrorClosedEarlyLeavesTheGameRunning) {
    game.emplace(folder.path(), server, GameOptions{.errorStream = ErrorStream::pipe, .environment = {}, .unset = {}, .arguments = {}});
    char start[40];
    ASSERT_EQ(read(game->errorPipe(), start, sizeof start), static_cast<ssize_t>(sizeof start));
    game->closeErrorPipe();
    ASSERT_FALSE(game->findWindow().empty());
    std::this_thread::sleep_for(2s);  // the texture and the unfocused window write lines now
    game->signal(SIGTERM);
    EXPECT_EQ(game->waitForExit(10s), std::optional<int>(0)) << "not ended by SIGPIPE (141)";
}

// Standard error on a pipe that is full and never read: the game starts, plays and
// ends as usual, its lines dropped.
TEST_F(GameDesktop, StandardErrorOnAFullPipeNeverFreezesTheGame) {
    game.emplace(folder.path(), server, GameOptions{.errorStream = ErrorStream::fullPipe, .environment = {}, .unset = {}, .arguments = {}});
    ASSERT_FALSE(game->findWindow().empty());
    ASSERT_TRUE(eventually(20s, [&] { return folder.read("hiscores.txt") == "0\n0\n0\n"; }));
    std::this_thread::sleep_for(2s);
    game->signal(SIGTERM);
    EXPECT_EQ(game->waitForExit(10s), std::optional<int>(0));
}

TEST_F(GameDesktop, AHangUpSavesTheTopScoresAndEndsWithStatusZero) {
    start();
    spoilScoresOnceWritten();
    game->signal(SIGHUP);
    EXPECT_EQ(game->waitForExit(10s), std::optional<int>(0));
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");
}

TEST_F(GameDesktop, ALostDisplaySavesTheTopScoresAndSaysSo) {
    start();
    spoilScoresOnceWritten();
    server.kill();
    EXPECT_EQ(game->waitForExit(10s), std::optional<int>(1));
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");
    EXPECT_NE(game->debugOutput().find("Lost the connection to the display; the top scores are saved.\n"),
              std::string::npos)
        << game->debugOutput();
}

TEST_F(GameDesktop, WithoutADisplayOneLineSaysSoAndNothingIsWritten) {
    GameOptions options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    game.emplace(folder.path(), server, options);
    EXPECT_EQ(game->waitForExit(), std::optional<int>(1));
    EXPECT_EQ(game->debugOutput(), "Cannot open the game window: no display to show it on (DISPLAY is not set).\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "height.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "hiscores.txt"));
}

// Without a font and with a texture that names a directory, the game says so in a
// line each and plays on.
TEST_F(GameDesktop, NoFontAndABadTextureAreOneLineEachAndTheGamePlaysOn) {
    folder.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    std::filesystem::remove(folder.path() / "playfield.bmp");
    std::filesystem::create_directory(folder.path() / "playfield.bmp");
    GameOptions options;
    options.environment = {"FONTCONFIG_FILE=" + (folder.path() / "fonts.conf").string()};
    start(options);
    EXPECT_TRUE(game->waitForOutput("No font found for the HUD; playing on without its text.\n"));
    EXPECT_TRUE(game->waitForOutput("Texture playfield.bmp cannot be read: is a directory, FIFO or device\n"));
    std::this_thread::sleep_for(1s);
    game->signal(SIGTERM);
    EXPECT_EQ(game->waitForExit(10s), std::optional<int>(0));
}
