#pragma once
// The real game as a child process for end-to-end tests: an X server of its own
// (so no other test's window takes the keyboard focus or turns up in a search), the
// shipped table in a working folder, the game's standard error in a file there, and
// xdotool to find its window and press its keys.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Asks the check again every 50 ms until it holds or the wait is over; true when it
// held. The end-to-end tests wait like this for whatever the game does in its own
// time, which on a loaded machine can be much longer than usual.
template <typename Check>
bool eventually(std::chrono::milliseconds wait, Check check) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!check()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// An Xvfb server on a free display number; stopped when the object goes.
class XServer {
public:
    // screen: WIDTHxHEIGHTxDEPTH of its one screen.
    explicit XServer(const std::string& screen = "1024x768x24");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return pid > 0 && !name.empty(); }
    const std::string& display() const { return name; }  ///< for example ":12"

    // Runs a shell command with DISPLAY set to this server; returns its first line of output.
    std::string run(const std::string& command) const;

private:
    pid_t pid = -1;
    std::string name;
};

// Copies the shipped table (everything in data/) into a folder.
void copyShippedTable(const std::filesystem::path& folder);

// What starts the game: the built game itself, or another program that runs it in
// the same process (the installed launcher), with some of the environment changed.
struct GameLaunch {
    std::string program = PINBALL_GAME_PATH;
    std::vector<std::string> variables;   ///< "NAME=value" to set, or "NAME" to leave out
};

// The game, started in a folder on a display; killed if a test leaves it running.
class GameProcess {
public:
    GameProcess(const std::filesystem::path& folder, const XServer& server, const GameLaunch& launch = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid > 0; }

    // The X window of this process titled exactly "pinball"; empty when none appears.
    std::string findWindow() const;
    void signal(int number) const;

    // The exit status once the process has ended, or nothing when it runs past the
    // wait or ends by a signal.
    std::optional<int> waitForExit(std::chrono::seconds wait = std::chrono::seconds(20));

    // What the game has written to standard error (its debug channel) so far.
    std::string debugOutput() const;

    // Waits until the debug output holds the text; false when it did not in time.
    bool waitForOutput(const std::string& text, std::chrono::seconds wait = std::chrono::seconds(20)) const;

private:
    const XServer& server;
    std::filesystem::path logFile;
    pid_t pid = -1;
};
