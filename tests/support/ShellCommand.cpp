/*
 * Runs a command through popen and reads its output to the end before pclose collects the status,
 * so long output cannot block it.
 */
#include "support/ShellCommand.h"

#include <sys/wait.h>

#include <cstdio>

CommandResult runShell(const std::string& command) {
    CommandResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
