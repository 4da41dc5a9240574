/*
 * Spreads numbered jobs over forked children and gathers their text lines in the parent. Each
 * child draws job numbers from one shared counter and writes to its own pipe. The parent polls the
 * pipes, cuts the bytes into lines and runs the callback in its own process. Once the streams have
 * ended it waits for the children and checks how they exited.
 */
#include "tools/tablecheck/WorkerPool.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes after the last complete line
};

// Must not return, or the child would carry on in runWorkers' fork loop.
[[noreturn]] void runChild(int fd, int* counter, int jobs, const std::function<int(WorkerChannel&)>& work) {
    std::FILE* out = fdopen(fd, "w");
    if (out == nullptr) _exit(3);
    WorkerChannel channel;
    channel.nextJob = [counter, jobs] {
        // The atomic add gives each number out once: with 3 jobs the calls get 0, 1 and 2, and
        // later ones -1.
        const int job = __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED);
        return job < jobs ? job : -1;
    };
    channel.send = [out](const std::string& line) {
        std::fputs(line.c_str(), out);
        std::fputc('\n', out);
    };
    const int status = work(channel);
    // _exit flushes no stdio buffers, so the lines must leave here. A failed write gives status 3
    // even if the work returned 0.
    const bool written = std::fflush(out) == 0 && std::fclose(out) == 0;
    _exit(written ? status : 3);
}

// Hands out the complete lines of what arrived; false at the end of the stream.
bool readLines(Worker& worker, const std::function<void(const std::string&)>& receive) {
    char buffer[1 << 16];
    const ssize_t got = read(worker.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;
    // A read can end in mid-line: with "ab" pending, the bytes "c", newline, "de" hand out "abc"
    // and keep "de".
    worker.pending.append(buffer, static_cast<size_t>(got));
    size_t start = 0;
    for (size_t end = worker.pending.find('\n'); end != std::string::npos; end = worker.pending.find('\n', start)) {
        receive(worker.pending.substr(start, end - start));
        start = end + 1;
    }
    worker.pending.erase(0, start);
    return true;
}

}  // namespace

bool runWorkers(int workers, int jobs, const std::function<int(WorkerChannel&)>& work,
                const std::function<void(const std::string&)>& receive, std::string& error) {
    // With a private mapping each child would count alone and repeat the others' jobs.
    void* shared = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        error = "no shared memory for the job counter";
        return false;
    }
    int* counter = static_cast<int*>(shared);
    *counter = 0;
    std::fflush(nullptr);  // nothing buffered is written twice by the children

    std::vector<Worker> pool;
    for (int w = 0; w < workers; ++w) {
        int ends[2];
        if (pipe(ends) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(ends[0]);
            for (const Worker& other : pool) close(other.fd);
            runChild(ends[1], counter, jobs, work);
        }
        // While the parent held a writing end, the stream would never end. Closing it before the
        // next fork also keeps later children from inheriting it.
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            break;
        }
        pool.push_back({pid, ends[0], {}});
    }

    std::vector<pollfd> watched;
    for (;;) {
        watched.clear();
        for (const Worker& worker : pool) {
            if (worker.fd >= 0) watched.push_back({worker.fd, POLLIN, 0});
        }
        if (watched.empty()) break;
        // After an interrupted poll the revents are still 0, so the pass below reads nothing and
        // the loop polls again.
        if (poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) break;
        for (Worker& worker : pool) {
            if (worker.fd < 0) continue;
            for (const pollfd& p : watched) {
                // A hang-up counts too: once the pipe is empty, read returns 0 and the stream is
                // closed.
                if (p.fd != worker.fd || p.revents == 0) continue;
                if (!readLines(worker, receive)) {
                    close(worker.fd);
                    worker.fd = -1;
                }
            }
        }
    }

    bool ok = static_cast<int>(pool.size()) == workers;
    if (!ok) error = "could not start " + std::to_string(workers) + " workers";
    for (const Worker& worker : pool) {
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A worker killed by a signal has no exit status and is reported as -1. Later failures do
        // not replace the first message.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (ok)
                error = "a worker ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            ok = false;
        }
    }
    munmap(shared, sizeof(int));
    return ok;
}
