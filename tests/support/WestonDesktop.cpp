#include "support/WestonDesktop.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace {
constexpr const char* kSocketName = "wayland-test";
// Weston comes up in well under a second; a sanitizer build on a busy machine may
// take much longer.
constexpr std::chrono::seconds kStartWait{20};

void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!eventually(std::chrono::seconds(5), [&] { return waitpid(pid, nullptr, WNOHANG) == pid; })) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}
}  // namespace

WestonDesktop::WestonDesktop(const XServer& server) {
    char folder[] = "/tmp/pinball-weston-XXXXXX";  // mode 0700, as Wayland wants its runtime folder
    if (mkdtemp(folder) == nullptr) return;
    runtimeFolder = folder;
    const std::string display = "DISPLAY=" + server.display();
    const std::string runtime = "XDG_RUNTIME_DIR=" + runtimeFolder.string();
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0) continue;
        environment.push_back(*variable);
    }
    environment.push_back(const_cast<char*>(display.c_str()));
    environment.push_back(const_cast<char*>(runtime.c_str()));
    environment.push_back(nullptr);
    const std::string socket = std::string("--socket=") + kSocketName;
    const char* arguments[] = {"weston", "--backend=x11-backend.so", socket.c_str(), "--width=1024",
                               "--height=768", "--idle-time=0", "--no-config", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, "weston", &actions, nullptr, const_cast<char**>(arguments), environment.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The socket is there once weston takes clients.
    const std::filesystem::path socketPath = runtimeFolder / kSocketName;
    if (pid > 0 && !eventually(kStartWait, [&] { return std::filesystem::exists(socketPath); })) stop(pid);
}

WestonDesktop::~WestonDesktop() {
    stop(pid);
    std::error_code ignored;
    if (!runtimeFolder.empty()) std::filesystem::remove_all(runtimeFolder, ignored);
}

std::vector<std::string> WestonDesktop::clientEnvironment() const {
    return {std::string("WAYLAND_DISPLAY=") + kSocketName, "XDG_RUNTIME_DIR=" + runtimeFolder.string()};
}
