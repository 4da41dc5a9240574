#pragma once
// Runs numbered jobs in forked worker processes, each with its own GL context and its
// own copy of the level, so the game's one-per-process state (the hole's handler, the
// debug channel, the matrix stack) is never shared. Workers take the next job number
// from a counter in shared memory and send text lines back through a pipe; the
// parent hands every complete line to a callback in arrival order.

#include <functional>
#include <string>

// A worker's side: called once per worker process with a way to take jobs and to send lines.
struct WorkerChannel {
    std::function<int()> nextJob;                  ///< -1 when none is left
    std::function<void(const std::string&)> send;  ///< one line, without its newline
};

// Runs `workers` processes of `work` and feeds their lines to `receive`. Returns false
// (with a message) when a worker could not start or did not end with status 0.
bool runWorkers(int workers, int jobs, const std::function<int(WorkerChannel&)>& work,
                const std::function<void(const std::string&)>& receive, std::string& error);
