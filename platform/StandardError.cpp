#include "platform/StandardError.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>

namespace {
constexpr int kMessageSize = 1024;

// Whether standard error can take PIPE_BUF bytes now. A pipe reports it writable
// only with a whole page free, so a piece of up to PIPE_BUF bytes then never waits;
// a file always can; a terminal says so while its output buffer has room.
bool canTakePieceNow() {
    pollfd stream{STDERR_FILENO, POLLOUT, 0};
    int ready = 0;
    do {
        ready = poll(&stream, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready == 1 && (stream.revents & POLLOUT) != 0 && (stream.revents & (POLLERR | POLLNVAL)) == 0;
}
}  // namespace

void writeStandardError(std::string_view text) {
    const int savedErrno = errno;  // callers may still report errno after a line
    while (!text.empty()) {
        if (!canTakePieceNow()) break;
        const std::size_t piece = std::min<std::size_t>(text.size(), PIPE_BUF);
        ssize_t written = 0;
        do {
            written = write(STDERR_FILENO, text.data(), piece);
        } while (written < 0 && errno == EINTR);
        if (written <= 0) break;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    errno = savedErrno;
}

void printStandardError(const char* format, ...) {
    char buffer[kMessageSize];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length >= 0) writeStandardError(buffer);
}

void ignoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
