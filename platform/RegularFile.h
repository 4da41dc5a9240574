#pragma once
// RegularFile: one of the game's files opened for reading, refusing anything that is
// not a plain file. A directory, a FIFO or a device in the file's place (a link to
// /dev/zero, say) is refused before anything is read from it, so the game never waits
// on one or reads without end; reads are bounded by the caller. The object owns the
// descriptor and closes it.

#include <cstddef>
#include <cstdint>
#include <string>

enum class FileOpen {
    opened,
    missing,      ///< no such file
    notRegular,   ///< a directory, FIFO, device or socket stands in its place
    unreadable,   ///< there, but it cannot be opened for reading (permissions, say)
};

class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Opens name (links followed) for reading when it is a regular file.
    FileOpen open(const char* name);

    // Appends at most maxBytes more bytes of the file to out, fewer at its end.
    // False on a read error.
    bool read(std::size_t maxBytes, std::string& out);

    // The file's size in bytes, as the file system has it; false when unknown.
    bool size(std::uint64_t& bytes) const;

    // Reads exactly `bytes` bytes from `offset` on into out, without moving the read
    // position; false on a read error (errno says which) or when the file ends before
    // (errno 0).
    bool readAt(std::uint64_t offset, void* out, std::size_t bytes) const;

    // Hands the open descriptor over (the object no longer closes it); -1 when none.
    int release();

    // What went wrong with the last open, in words: "is a directory, FIFO or device",
    // or the system's reason.
    const std::string& problem() const { return reason; }

private:
    int descriptor = -1;
    std::string reason;
};

enum class FileRead { read, missing, notRegular, unreadable, tooLong };

// Reads the whole of a regular file of at most maxBytes bytes into out. A longer file
// gives tooLong with its first maxBytes bytes in out. problem is set as by
// RegularFile::problem when the file is not read.
FileRead readBoundedFile(const char* name, std::size_t maxBytes, std::string& out, std::string& problem);
