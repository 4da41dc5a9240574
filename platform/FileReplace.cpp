#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {
// Links nest at most this deep, as the kernel allows.
constexpr int kMaxLinkDepth = 40;
constexpr const char* kTemporarySuffix = ".new";
// New files get read and write for all, less the umask, as any file a program creates.
constexpr mode_t kNewFileMode = 0666;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes, flushes to disk and closes; false (descriptor closed) on any failure.
bool writeAndClose(int descriptor, std::string_view bytes) {
    const bool written = writeAll(descriptor, bytes) && fsync(descriptor) == 0;
    const int error = errno;
    const bool closed = close(descriptor) == 0;
    if (!written) errno = error;
    return written && closed;
}

// Whether the existing file at path may be replaced: a regular file the game can
// read (it read it, or could have). Sets problem when not.
bool mayReplace(const std::string& path, const struct stat& status, std::string& problem) {
    if (!S_ISREG(status.st_mode)) {
        problem = "it is a directory, FIFO or device";
        return false;
    }
    const int probe = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) {
        problem = "it cannot be read";
        return false;
    }
    close(probe);
    return true;
}

bool rewriteInPlace(const std::string& path, std::string_view bytes, std::string& problem) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0 || !writeAndClose(descriptor, bytes)) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

bool writeThroughTemporary(const std::string& path, const struct stat* existing, std::string_view bytes,
                           std::string& problem) {
    const std::string temporary = path + kTemporarySuffix;
    // What an earlier, killed write left behind is replaced, never followed: a link
    // in its place is removed, and O_EXCL refuses to open through one.
    unlink(temporary.c_str());
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0) {
        if (existing != nullptr) return rewriteInPlace(path, bytes, problem);
        problem = std::strerror(errno);
        return false;
    }
    if (existing != nullptr) fchmod(descriptor, existing->st_mode & 07777);
    if (!writeAndClose(descriptor, bytes) || rename(temporary.c_str(), path.c_str()) != 0) {
        problem = std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
}  // namespace

std::string resolveLinks(const std::string& name) {
    std::string path = name;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return path;
        const std::string link(target, static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : folderOf(path) + link;
    }
    return path;
}

bool replaceFile(const char* name, std::string_view bytes, std::string& problem) {
    const std::string path = resolveLinks(name);
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (!mayReplace(path, status, problem)) return false;
        return writeThroughTemporary(path, &status, bytes, problem);
    }
    return writeThroughTemporary(path, nullptr, bytes, problem);
}
