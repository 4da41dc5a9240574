#pragma once
// Replacing one of the game's files with new contents, without side effects.
// - The bytes go to a temporary file of a fixed name beside the target (the target's
//   name and ".new"), which is flushed to disk and renamed over the target: a crash or
//   a kill leaves the old file or the new one, never half of one, and at most one
//   temporary file, which the next write replaces.
// - A symbolic link is followed: its target is replaced and the link stays.
// - An existing file keeps its mode; a new one gets the mode the umask allows.
// - An existing file that cannot be read, or anything but a regular file in its place,
//   is never touched: it may hold what the user wants to keep.
// - When the folder cannot take the temporary file (a folder the user may not write
//   to, holding a file the user may), the file is rewritten in place instead.

#include <string>
#include <string_view>

// Replaces the file name with bytes. On failure returns false and sets problem to why,
// in words ("it cannot be read", or the system's reason); the old file is left as it was
// (a failed rewrite in place may leave it cut short, the only way left to write it).
bool replaceFile(const char* name, std::string_view bytes, std::string& problem);

// The path a write to name lands on: name with its symbolic links followed (also a
// link to a file not there yet). name itself when it is no link.
std::string resolveLinks(const std::string& name);
