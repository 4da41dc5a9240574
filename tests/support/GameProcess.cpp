#include "support/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "support/GlContext.h"

extern char** environ;

namespace {
// Generous for a sanitizer build on a busy machine; a hung game fails the test instead
// of hanging it.
constexpr std::chrono::seconds kWindowWait{20};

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

// Reads the display number Xvfb writes to its -displayfd pipe.
std::string readDisplayNumber(int descriptor) {
    std::string number;
    char c = 0;
    while (read(descriptor, &c, 1) == 1 && c != '\n') number += c;
    return number;
}

void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Starts Xvfb on one display number; returns its pid, or -1 when it did not come up.
pid_t startXvfb(int number, const std::string& screen) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const std::string display = ":" + std::to_string(number);
    const std::string descriptor = std::to_string(pipeEnds[1]);
    const char* arguments[] = {"Xvfb", display.c_str(), "-displayfd", descriptor.c_str(), "-screen", "0",
                               screen.c_str(), "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(arguments), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    // The server writes its number once it accepts clients, and nothing when it fails.
    const bool ready = pid > 0 && readDisplayNumber(pipeEnds[0]) == std::to_string(number);
    close(pipeEnds[0]);
    if (!ready) stop(pid);
    return pid;
}
}  // namespace

// Display numbers are spread by process id, so servers that tests start at the same
// moment do not compete for one number (and its lock file, which a killed server
// leaves behind).
XServer::XServer(const std::string& screen) {
    constexpr int kFirstNumber = 1000;
    constexpr int kNumbers = 30000;
    constexpr int kAttempts = 10;
    for (int attempt = 0; attempt < kAttempts && pid <= 0; ++attempt) {
        const int number = kFirstNumber + (static_cast<int>(getpid()) * 7 + attempt * 131) % kNumbers;
        pid = startXvfb(number, screen);
        if (pid > 0) name = ":" + std::to_string(number);
    }
}

// Asked to end, the server removes its lock file and socket. A killed one leaves them
// behind, and servers that start at the same moment may then both take over the
// stale display number, so that one of them dies under its test's game.
XServer::~XServer() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (eventually(std::chrono::seconds(5), [this] { return waitpid(pid, nullptr, WNOHANG) == pid; })) return;
    stop(pid);
}

std::string XServer::run(const std::string& command) const {
    return firstLineOf("DISPLAY=" + name + " " + command + " 2>/dev/null");
}

void copyShippedTable(const std::filesystem::path& folder) {
    const std::filesystem::path data = std::filesystem::path(PINBALL_SOURCE_DIR) / "data";
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

namespace {
std::string variableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's own environment with DISPLAY and the launch's variables replaced.
std::vector<std::string> launchEnvironment(const std::string& display, const GameLaunch& launch) {
    std::vector<std::string> changed = launch.variables;
    changed.push_back("DISPLAY=" + display);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string name = variableName(*variable);
        const bool replaced =
            std::any_of(changed.begin(), changed.end(), [&](const std::string& c) { return variableName(c) == name; });
        if (!replaced) environment.emplace_back(*variable);
    }
    for (const std::string& entry : changed) {
        if (entry.find('=') != std::string::npos) environment.push_back(entry);
    }
    return environment;
}
}  // namespace

GameProcess::GameProcess(const std::filesystem::path& folder, const XServer& xServer, const GameLaunch& launch)
    : server(xServer), logFile(folder / "debug.log") {
    useOneRenderThread();
    std::vector<std::string> variables = launchEnvironment(server.display(), launch);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = launch.program;
    char* const arguments[] = {program.data(), nullptr};
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environment.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess() { stop(pid); }

std::string GameProcess::findWindow() const {
    const std::string search = "xdotool search --all --pid " + std::to_string(pid) + " --name '^pinball$'";
    std::string found;
    eventually(kWindowWait, [&] {
        found = server.run(search);
        return !found.empty();
    });
    return found;
}

void GameProcess::signal(int number) const { kill(pid, number); }

std::optional<int> GameProcess::waitForExit(std::chrono::seconds wait) {
    int status = 0;
    if (!eventually(wait, [&] { return waitpid(pid, &status, WNOHANG) == pid; })) return std::nullopt;
    pid = -1;
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

std::string GameProcess::debugOutput() const {
    std::ifstream in(logFile, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool GameProcess::waitForOutput(const std::string& text, std::chrono::seconds wait) const {
    return eventually(wait, [&] { return debugOutput().find(text) != std::string::npos; });
}
