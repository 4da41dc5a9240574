#pragma once
// Replacing one of the game's files with new contents, without side effects.
// - The bytes go to a temporary file beside the target with a name of this process's
//   own (the target's name, the process id and ".new"), which is flushed to disk and
//   renamed over the target: a crash or a kill leaves the old file or the new one,
//   never half of one, and at most one temporary file per process.
// - The folder's lock (FolderLock) is held from the read to the rename, so two games
//   replacing a file in one folder take turns, and an update reads what the other
//   game wrote. Under the lock, temporaries of the target that killed writers left
//   are removed.
// - A symbolic link is followed: its target is replaced and the link stays.
// - An existing file keeps its mode; a new one gets the mode the umask allows.
// - An existing file that cannot be read, or anything but a regular file in its place,
//   is never touched: it may hold what the user wants to keep.
// - When the folder cannot take the temporary file (a folder the user may not write
//   to, holding a file the user may), the file is rewritten in place instead: the new
//   bytes over the old, flushed, and only then the file cut to their length, so a kill
//   leaves the old bytes, or the new ones with the old ones' tail after them (which a
//   reader of the first lines never reaches).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Replaces the file name with bytes. On failure returns false and sets problem to why,
// in words ("it cannot be read", or the system's reason); the old file is left as it was.
bool replaceFile(const char* name, std::string_view bytes, std::string& problem);

// What an update makes of the file's current contents (nullptr when there is no file
// yet, else at most the first maxBytes of it): the bytes to replace it with.
using FileUpdate = std::function<std::string(const std::string* current)>;

// Replaces the file name with what update makes of its contents, read and replaced
// under the folder's lock; contents equal to what is there already are not written
// again. Failures as replaceFile's; update is not called when the file is refused.
bool updateFile(const char* name, std::size_t maxBytes, const FileUpdate& update, std::string& problem);

// The path a write to name lands on: name with its symbolic links followed (also a
// link to a file not there yet). name itself when it is no link.
std::string resolveLinks(const std::string& name);
