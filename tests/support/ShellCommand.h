#pragma once
// A shell command run to its end by the tests: its exit status and what it wrote on
// standard output (the command line redirects standard error as it needs).

#include <string>

struct CommandResult {
    int status = -1;   ///< -1 when it could not be run or ended by a signal
    std::string output;
};

CommandResult runShell(const std::string& command);
