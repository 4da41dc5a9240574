#include "platform/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/FolderLock.h"
#include "platform/RegularFile.h"

namespace {
// Links nest at most this deep, as the kernel allows.
constexpr int kMaxLinkDepth = 40;
constexpr std::string_view kTemporarySuffix = ".new";
// New files get read and write for all, less the umask, as any file a program creates.
constexpr mode_t kNewFileMode = 0666;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string_view nameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// This process's own temporary for the file at path: "NAME.PID.new" beside it.
std::string temporaryOf(const std::string& path) {
    return path + "." + std::to_string(getpid()) + std::string(kTemporarySuffix);
}

// Whether a folder entry is a temporary of the file called name: "NAME.PID.new", or
// "NAME.new", the one name all games once shared.
bool isTemporaryOf(std::string_view entry, std::string_view name) {
    if (entry.size() < name.size() + kTemporarySuffix.size() || !entry.starts_with(name) ||
        !entry.ends_with(kTemporarySuffix)) {
        return false;
    }
    std::string_view middle = entry.substr(name.size(), entry.size() - name.size() - kTemporarySuffix.size());
    if (middle.empty()) return true;
    if (middle.front() != '.' || middle.size() < 2) return false;
    middle.remove_prefix(1);
    return middle.find_first_not_of("0123456789") == std::string_view::npos;
}

// Removes the temporaries of the file at path that killed writers left behind. Only
// under the folder's lock: no living writer is then between making its temporary and
// renaming it.
void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr) return;
    const std::string_view name = nameOf(path);
    while (const dirent* entry = readdir(entries)) {
        if (isTemporaryOf(entry->d_name, name)) unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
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

// Closes the descriptor; false when it or the work before it failed, with errno set by
// the first failure.
bool closeAfter(int descriptor, bool worked) {
    const int error = errno;
    const bool closed = close(descriptor) == 0;
    if (!worked) errno = error;
    return worked && closed;
}

// The new bytes go over the old ones and reach the disk before the file is cut to their
// length: a kill at any moment leaves the old table, or the new one followed by the
// old one's tail, never an empty or cut file. A write of the few bytes of a table is
// one page, which a kill never splits (the kernel checks for one between pages).
bool rewriteInPlace(const std::string& path, std::string_view bytes, std::string& problem) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    const bool rewritten = descriptor >= 0 &&
                           closeAfter(descriptor, writeAll(descriptor, bytes) && fsync(descriptor) == 0 &&
                                                      ftruncate(descriptor, static_cast<off_t>(bytes.size())) == 0 &&
                                                      fsync(descriptor) == 0);
    if (!rewritten) problem = std::strerror(errno);
    return rewritten;
}

// Write, flush to disk, rename: in this order, so that a crash never leaves the target
// half written. The flush is most of a save's time, and what a power cut needs.
bool writeThroughTemporary(const std::string& path, const struct stat* existing, std::string_view bytes,
                           std::string& problem) {
    const std::string temporary = temporaryOf(path);
    // What an earlier, killed write of this process id left behind is replaced, never
    // followed: a link in its place is removed, and O_EXCL refuses to open through one.
    unlink(temporary.c_str());
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0) {
        if (existing != nullptr) return rewriteInPlace(path, bytes, problem);
        problem = std::strerror(errno);
        return false;
    }
    if (existing != nullptr) fchmod(descriptor, existing->st_mode & 07777);
    if (!closeAfter(descriptor, writeAll(descriptor, bytes) && fsync(descriptor) == 0) ||
        rename(temporary.c_str(), path.c_str()) != 0) {
        problem = std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Reads what may be replaced at path: true with the first maxBytes of a readable regular
// file (complete when the whole file fit), or with none when there is no file; false,
// with problem set, for anything that must be left alone.
bool readReplaceable(const std::string& path, std::size_t maxBytes, std::string& current, bool& exists, bool& complete,
                     std::string& problem) {
    switch (readBoundedFile(path.c_str(), maxBytes, current, problem)) {
    case FileRead::read: exists = complete = true; return true;
    case FileRead::tooLong: exists = true; return true;
    case FileRead::missing: return true;
    case FileRead::notRegular: problem = "it is a directory, FIFO or device"; return false;
    case FileRead::unreadable: problem = "it cannot be read"; return false;
    }
    return false;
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

bool updateFile(const char* name, std::size_t maxBytes, const FileUpdate& update, std::string& problem) {
    const std::string path = resolveLinks(name);
    const FolderLock lock(path);
    if (lock.held()) removeStaleTemporaries(path);
    std::string current;
    bool exists = false;
    bool complete = false;
    if (!readReplaceable(path, maxBytes, current, exists, complete, problem)) return false;
    struct stat status {};
    const bool statted = exists && stat(path.c_str(), &status) == 0;
    const std::string bytes = update(exists ? &current : nullptr);
    if (complete && bytes == current) return true;
    return writeThroughTemporary(path, statted ? &status : nullptr, bytes, problem);
}

bool replaceFile(const char* name, std::string_view bytes, std::string& problem) {
    // Only whether the file may be replaced matters here, not what it holds.
    return updateFile(name, 0, [bytes](const std::string*) { return std::string(bytes); }, problem);
}
