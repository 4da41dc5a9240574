#include "support/GameProcess.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A server or game that outlives its test (the test crashed or ran out of time) must
// not hold the test runner's output open, or the runner waits for it for good: its
// standard input and output are /dev/null.
void keepOffTestOutput(posix_spawn_file_actions_t& actions) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
}

// Starts Xvfb on a display number of its own choosing; returns its pid and sets the
// name, or returns -1 when it did not come up. With -displayfd and no number the
// server tries numbers until it can take every socket of one, the abstract socket
// too, which other containers and chroots on the network namespace share: a free lock
// file alone would not prove the number free, and a client could reach their server.
// It never resets: a server resets when its last client leaves (an xdotool call, say)
// and drops a connection that arrived meanwhile, and the game would say it cannot
// reach the display.
pid_t startXvfb(const std::string& screen, std::string& name) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const std::string descriptor = std::to_string(pipeEnds[1]);
    const char* arguments[] = {"Xvfb", "-displayfd", descriptor.c_str(), "-noreset", "-screen", "0",
                               screen.c_str(), "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    keepOffTestOutput(actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(arguments), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    // The server writes its number once it accepts clients, and nothing when it fails.
    const std::string number = pid > 0 ? readDisplayNumber(pipeEnds[0]) : "";
    close(pipeEnds[0]);
    if (number.empty()) stop(pid);
    if (pid > 0) name = ":" + number;
    return pid;
}
}  // namespace

XServer::XServer(const std::string& screen) { pid = startXvfb(screen, name); }

// Asked to end, the server removes its lock file and socket. A killed one leaves them
// behind, and servers that start at the same moment may then both take over the
// stale display number, so that one of them dies under its test's game.
XServer::~XServer() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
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

bool XServer::askToClose(unsigned long window) const {
    ::Display* display = XOpenDisplay(name.c_str());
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

void XServer::kill() {
    stop(pid);
    const std::string number = name.substr(1);
    std::remove(("/tmp/.X" + number + "-lock").c_str());
    std::remove(("/tmp/.X11-unix/X" + number).c_str());
}

namespace {
bool isNamed(const std::string& variable, const std::string& name) { return variable.rfind(name + "=", 0) == 0; }

constexpr const char* kAudioDriver = "SDL_AUDIODRIVER";

// Shrinks the pipe to one page and fills it: any further write waits for a reader.
void fillPipe(int writer) {
    const int size = fcntl(writer, F_SETPIPE_SZ, 4096);
    const std::string page(static_cast<std::size_t>(size > 0 ? size : 0), 'x');
    if (!page.empty()) (void)!write(writer, page.data(), page.size());
}

// The test's environment with DISPLAY set to the server, the options' names removed
// and their entries added.
std::vector<std::string> gameEnvironment(const XServer& server, const GameOptions& options) {
    std::vector<std::string> names = options.unset;
    names.push_back("DISPLAY");
    names.push_back(kAudioDriver);
    for (const std::string& entry : options.environment) names.push_back(entry.substr(0, entry.find('=')));
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        bool removed = false;
        for (const std::string& name : names) removed = removed || isNamed(*variable, name);
        if (!removed) environment.emplace_back(*variable);
    }
    bool keepsDisplay = true;
    for (const std::string& name : options.unset) keepsDisplay = keepsDisplay && name != "DISPLAY";
    if (keepsDisplay) environment.push_back("DISPLAY=" + server.display());
    // No sound from tests unless they ask for it: the game refuses SDL's dummy driver
    // and plays silently.
    bool choosesAudio = false;
    for (const std::string& entry : options.environment) choosesAudio = choosesAudio || isNamed(entry, kAudioDriver);
    if (!choosesAudio) environment.push_back(std::string(kAudioDriver) + "=dummy");
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    return environment;
}
}  // namespace

GameProcess::GameProcess(const std::filesystem::path& folder, const XServer& xServer, const GameOptions& options)
    : server(xServer), logFile(folder / "debug.log") {
    useOneRenderThread();
    std::vector<std::string> variables = gameEnvironment(server, options);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    keepOffTestOutput(actions);
    int pipeEnds[2] = {-1, -1};
    if (options.errorStream != ErrorStream::file && pipe2(pipeEnds, O_CLOEXEC) == 0) {
        if (options.errorStream == ErrorStream::fullPipe) fillPipe(pipeEnds[1]);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        pipeReader = pipeEnds[0];
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    std::string program = options.program;
    std::vector<std::string> words = options.arguments;
    std::vector<char*> arguments = {program.data()};
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments.data(), environment.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) close(pipeEnds[1]);
}

GameProcess::~GameProcess() {
    stop(pid);
    closeErrorPipe();
}

void GameProcess::closeErrorPipe() {
    if (pipeReader >= 0) close(pipeReader);
    pipeReader = -1;
}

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
