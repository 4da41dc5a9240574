/*
 * Opens a file by name, checks through the descriptor that it is a regular file, and reads it in
 * bounded pieces. A successful open must come before read, size or readAt, which return false
 * without one. The object holds one descriptor at a time, until the next open, the destructor or
 * release. readBoundedFile runs the whole sequence on a local object, so its descriptor is closed
 * on every return.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr std::size_t kReadChunk = 65536;
const char* const kNotRegular = "is a directory, FIFO or device";
}  // namespace

RegularFile::~RegularFile() {
    if (descriptor >= 0) close(descriptor);
}

FileOpen RegularFile::open(const char* name) {
    // The earlier file goes first, so after a failed open the object holds no file at all.
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
    reason.clear();
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    const int opened = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) {
        // errno is saved before the calls that follow can change it.
        const int error = errno;
        reason = std::strerror(error);
        return error == ENOENT || error == ENOTDIR ? FileOpen::missing : FileOpen::unreadable;
    }
    struct stat status {};
    // The check is on the open descriptor, not the name, so the file checked is the file later
    // read.
    if (fstat(opened, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(opened);
        reason = kNotRegular;
        return FileOpen::notRegular;
    }
    // A regular file never blocks anyway; reads then behave as plain reads do.
    const int flags = fcntl(opened, F_GETFL);
    if (flags >= 0) fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
    descriptor = opened;
    return FileOpen::opened;
}

bool RegularFile::read(std::size_t maxBytes, std::string& out) {
    if (descriptor < 0) return false;
    char chunk[kReadChunk];
    while (maxBytes > 0) {
        // With maxBytes at 70000 the first call asks for 65536 bytes; if all arrive, the next asks
        // for 4464.
        const ssize_t got = ::read(descriptor, chunk, std::min(maxBytes, sizeof chunk));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        out.append(chunk, static_cast<std::size_t>(got));
        maxBytes -= static_cast<std::size_t>(got);
    }
    return true;
}

bool RegularFile::size(std::uint64_t& bytes) const {
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || status.st_size < 0) return false;
    bytes = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool RegularFile::readAt(std::uint64_t offset, void* out, std::size_t bytes) const {
    auto* into = static_cast<char*>(out);
    while (bytes > 0) {
        const ssize_t got = ::pread(descriptor, into, bytes, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) errno = 0;  // the file ended first
        if (got <= 0) return false;
        into += got;
        offset += static_cast<std::uint64_t>(got);
        bytes -= static_cast<std::size_t>(got);
    }
    return true;
}

int RegularFile::release() {
    const int handed = descriptor;
    // Without this the destructor would close a descriptor the caller now owns.
    descriptor = -1;
    return handed;
}

FileRead readBoundedFile(const char* name, std::size_t maxBytes, std::string& out, std::string& problem) {
    // read appends, so old contents would otherwise count towards the bound.
    out.clear();
    RegularFile file;
    switch (file.open(name)) {
    case FileOpen::opened: break;
    case FileOpen::missing: problem = file.problem(); return FileRead::missing;
    case FileOpen::notRegular: problem = file.problem(); return FileRead::notRegular;
    case FileOpen::unreadable: problem = file.problem(); return FileRead::unreadable;
    }
    // One byte past the bound tells a file of exactly maxBytes from a longer one.
    if (!file.read(maxBytes + 1, out)) {
        problem = std::strerror(errno);
        return FileRead::unreadable;
    }
    // With maxBytes at 4, a 4-byte file gives 4 bytes and passes; a 9-byte file gives 5, is cut to
    // 4 and reported as tooLong.
    if (out.size() <= maxBytes) return FileRead::read;
    out.resize(maxBytes);
    return FileRead::tooLong;
}
