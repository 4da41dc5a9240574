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

    // Asks the window to close as a window manager does (its close button):
    // WM_DELETE_WINDOW through the WM_PROTOCOLS client message. False when it could not be sent.
    bool askToClose(unsigned long window) const;

    // Kills the server at once, as a crash would (its clients lose their connection),
    // and clears away the lock file and socket it leaves.
    void kill();

private:
    pid_t pid = -1;
    std::string name;
};

// Copies the shipped table (everything in data/) into a folder.
void copyShippedTable(const std::filesystem::path& folder);

// Where the game's standard error goes.
enum class ErrorStream {
    file,         ///< debug.log in the working folder (debugOutput reads it)
    pipe,         ///< a pipe the test holds the reading end of (errorPipe)
    fullPipe,     ///< the same, shrunk to one page and already full when the game starts
};

// How the game is started besides its folder and display.
struct GameOptions {
    // The built game, or another program that runs it in the same process (the
    // installed launcher).
    std::string program = PINBALL_GAME_PATH;
    ErrorStream errorStream = ErrorStream::file;
    std::vector<std::string> environment;   ///< NAME=value entries added to the test's own
    std::vector<std::string> unset;         ///< names removed from it (DISPLAY is always set, unless named here)
    std::vector<std::string> arguments;     ///< its command line after the program's name
};

// The game, started in a folder on a display; killed if a test leaves it running.
// Its sound goes to SDL's dummy driver, which the game refuses: it plays silently,
// unless the options choose the audio driver (such as "SDL_AUDIODRIVER=disk").
class GameProcess {
public:
    GameProcess(const std::filesystem::path& folder, const XServer& server, const GameOptions& options = {});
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

    // The reading end of the game's standard error with ErrorStream::pipe (-1 otherwise);
    // the test may read it, leave it unread or close it.
    int errorPipe() const { return pipeReader; }
    void closeErrorPipe();

private:
    const XServer& server;
    std::filesystem::path logFile;
    pid_t pid = -1;
    int pipeReader = -1;
};
