#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {
// A save holds the lock for one small write, an fsync and a rename: milliseconds on a
// slow disk. A game stopped (Ctrl-Z) while it holds the lock must not hang another
// game's quitting for good: after this the save goes on without the lock.
constexpr std::chrono::milliseconds kWait{2000};
constexpr std::chrono::milliseconds kRetry{5};

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool lockWithin(int descriptor, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kRetry);
    }
}
}  // namespace

FolderLock::FolderLock(const std::string& path) {
    const int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    if (lockWithin(folder, kWait)) {
        descriptor = folder;
        return;
    }
    close(folder);
}

FolderLock::~FolderLock() {
    if (descriptor >= 0) close(descriptor);
}
