// The real game under the test's X display: its window, its size and class, and the
// ways a desktop asks it to end (termination signals, a close request to the window).

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "support/TempDir.h"

extern char** environ;

namespace {
// Generous for a sanitizer build on a busy machine; a hung game fails the test instead
// of hanging it.
constexpr std::chrono::seconds kWindowWait{20};
constexpr int kSearchSeconds = 5;
constexpr std::chrono::milliseconds kRetryPause{50};
constexpr std::chrono::seconds kExitWait{20};

// Runs a command and returns the first line it prints (without the line end).
std::string firstLineOf(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    std::string text = read ? line : "";
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The game, started in the current folder; killed if a test leaves it running.
class GameProcess {
public:
    GameProcess() {
        char* const arguments[] = {const_cast<char*>(PINBALL_GAME_PATH), nullptr};
        if (posix_spawn(&pid, PINBALL_GAME_PATH, nullptr, nullptr, arguments, environ) != 0) pid = -1;
    }
    ~GameProcess() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid > 0; }

    // The X window of this process titled exactly "pinball"; empty when none appears.
    // xdotool gives up when a window vanishes while it looks (other tests' windows come
    // and go on the same display), so the search is repeated until the deadline.
    std::string findWindow() const {
        const std::string search = "timeout " + std::to_string(kSearchSeconds) +
                                   " xdotool search --sync --all --pid " + std::to_string(pid) +
                                   " --name '^pinball$' 2>/dev/null";
        const auto deadline = std::chrono::steady_clock::now() + kWindowWait;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string found = firstLineOf(search);
            if (!found.empty()) return found;
            std::this_thread::sleep_for(kRetryPause);
        }
        return {};
    }

    void signal(int number) const { kill(pid, number); }

    // The exit status once the process has ended, or nothing when it runs past the wait
    // or ends by a signal.
    std::optional<int> waitForExit() {
        const auto deadline = std::chrono::steady_clock::now() + kExitWait;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                if (!WIFEXITED(status)) return std::nullopt;
                return WEXITSTATUS(status);
            }
            std::this_thread::sleep_for(kRetryPause);
        }
        return std::nullopt;
    }

private:
    pid_t pid = -1;
};

// Asks the window to close as a window manager does: WM_DELETE_WINDOW through the
// WM_PROTOCOLS client message.
bool sendCloseRequest(Window window) {
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XCloseDisplay(display);  // flushes the request
    return sent;
}

std::string windowClassOf(Window window) {
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {};
    XClassHint hint{};
    std::string name;
    if (XGetClassHint(display, window, &hint) != 0) {
        name = hint.res_class != nullptr ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XCloseDisplay(display);
    return name;
}

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.started());
        windowId = game.findWindow();
        ASSERT_FALSE(windowId.empty()) << "no window named pinball appeared";
    }

    Window window() const { return static_cast<Window>(std::stoul(windowId)); }

    ScopedTempDir folder;  // the game's working folder
    GameProcess game;
    std::string windowId;
};

TEST_F(GameWindow, OpensAt800By600AndEndsWithStatusZeroOnSigterm) {
    const std::string geometry = firstLineOf("xdotool getwindowgeometry " + windowId + " | grep Geometry");
    EXPECT_EQ(geometry, "  Geometry: 800x600");
    EXPECT_EQ(windowClassOf(window()), "MyClass");
    game.signal(SIGTERM);
    EXPECT_EQ(game.waitForExit(), std::optional<int>(0));
}

TEST_F(GameWindow, EndsWithStatusZeroWhenTheWindowIsAskedToClose) {
    ASSERT_TRUE(sendCloseRequest(window()));
    EXPECT_EQ(game.waitForExit(), std::optional<int>(0));
}

TEST_F(GameWindow, EndsWithStatusZeroOnInterrupt) {
    game.signal(SIGINT);
    EXPECT_EQ(game.waitForExit(), std::optional<int>(0));
}
}  // namespace
