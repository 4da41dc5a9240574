/*
 * Runs weston as a window on a test's X server and drives it from outside. The constructor makes a
 * private runtime folder, starts weston with it and waits until clients can connect;
 * clientEnvironment then tells a client where to find the socket. Keys are sent to the outer X
 * server, while window searches go to Xwayland's own display. The destructor ends weston before it
 * deletes the folder that holds its socket and log.
 */
#include "support/WestonDesktop.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace {
// One fixed name is enough, since each desktop has its own runtime folder.
constexpr const char* kSocketName = "wayland-test";
// Weston comes up in well under a second, Xwayland in a few; a sanitizer build on a
// busy machine may take much longer.
constexpr std::chrono::seconds kStartWait{30};

// Sends the signal, waits up to 5 seconds for the process to end and then forces it with SIGKILL.
// Either way the child is reaped and pid becomes -1, so a second call does nothing. The first
// check matters because kill with 0 or -1 would reach a whole group of processes.
void stop(pid_t& pid, int signal) {
    if (pid <= 0) return;
    ::kill(pid, signal);
    if (!eventually(std::chrono::seconds(5), [&] { return waitpid(pid, nullptr, WNOHANG) == pid; })) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The display Xwayland listens on, from weston's log line "xserver listening on display :N".
std::string xwaylandFromLog(const std::string& log) {
    const std::string marker = "xserver listening on display ";
    const std::size_t at = log.find(marker);
    if (at == std::string::npos) return {};
    const std::size_t start = at + marker.size();
    return log.substr(start, log.find('\n', start) - start);
}
}  // namespace

WestonDesktop::WestonDesktop(const XServer& xServer, const DesktopOptions& options) : server(xServer) {
    char folder[] = "/tmp/pinball-weston-XXXXXX";  // mode 0700, as Wayland wants its runtime folder
    // mkdtemp fills in the X's in place. If it fails, runtimeFolder stays empty, which the
    // destructor checks before it removes anything.
    if (mkdtemp(folder) == nullptr) return;
    runtimeFolder = folder;
    const std::filesystem::path log = runtimeFolder / "weston.log";
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        // The inherited entries are dropped so that each name appears just once, with the value
        // added below.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0) continue;
        variables.push_back(entry);
    }
    variables.push_back("DISPLAY=" + server.display());
    variables.push_back("XDG_RUNTIME_DIR=" + runtimeFolder.string());
    // The x11 backend's window is the output's size times its scale, in pixels.
    std::vector<std::string> arguments = {"weston", "--backend=x11-backend.so", std::string("--socket=") + kSocketName,
                                          "--width=" + std::to_string(options.width),
                                          "--height=" + std::to_string(options.height),
                                          "--scale=" + std::to_string(options.scale), "--idle-time=0",
                                          "--no-config", "--log=" + log.string()};
    if (options.xwayland) arguments.emplace_back("--xwayland");
    // These pointers lead into the strings of `arguments`, so that vector must be complete by now:
    // growing it later could move them.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, "weston", &actions, nullptr, argv.data(), environment.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The socket is there once weston takes clients; Xwayland says where it listens.
    const std::filesystem::path socketPath = runtimeFolder / kSocketName;
    // Asked again until it holds. It also stores Xwayland's display name as soon as the log shows
    // it; without Xwayland the socket alone is enough.
    const auto ready = [&] {
        if (!std::filesystem::exists(socketPath)) return false;
        if (options.xwayland) xwaylandName = xwaylandFromLog(contentOf(log));
        return !options.xwayland || !xwaylandName.empty();
    };
    // A desktop that is not ready in time is stopped, which leaves pid at -1.
    if (pid > 0 && !eventually(kStartWait, ready)) stop(pid, SIGTERM);
}

WestonDesktop::~WestonDesktop() {
    stop(pid, SIGTERM);
    // With an error code remove_all reports a failed removal instead of throwing, which in a
    // destructor would end the test process.
    std::error_code ignored;
    if (!runtimeFolder.empty()) std::filesystem::remove_all(runtimeFolder, ignored);
}

std::vector<std::string> WestonDesktop::clientEnvironment() const {
    return {std::string("WAYLAND_DISPLAY=") + kSocketName, "XDG_RUNTIME_DIR=" + runtimeFolder.string()};
}

bool WestonDesktop::hasXwaylandWindow(const std::string& title) const {
    if (xwaylandName.empty()) return false;
    const std::string search = "DISPLAY=" + xwaylandName + " xdotool search --name '^" + title + "$' >/dev/null 2>&1";
    // xdotool's exit status is the answer: 0 means a window with exactly this title was found.
    return std::system(search.c_str()) == 0;
}

void WestonDesktop::pressKey(const std::string& key, int x, int y) const {
    // The position is in the outer server's screen pixels. The short sleep lets the pointer's move
    // arrive before the key.
    server.run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 key --delay 100 " + key);
}

// Unlike the destructor's SIGTERM, this gives weston no chance to tidy up; the runtime folder
// stays until the object goes.
void WestonDesktop::kill() { stop(pid, SIGKILL); }
