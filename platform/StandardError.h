#pragma once
// Standard error, written so that it never holds up or ends the game: a line goes out
// only when the stream can take it at once, and a line that does not fit (a full pipe
// nobody reads) is dropped whole. A closed pipe costs nothing either, once
// ignoreBrokenPipes() has run: the write fails quietly instead of raising SIGPIPE.

#include <string_view>

// Writes text to standard error without waiting, in pieces of at most PIPE_BUF bytes
// (each piece goes out whole or not at all).
void writeStandardError(std::string_view text);

// Formats like printf into 1024 characters (longer text is cut), then writes it as above.
void printStandardError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A write to a pipe whose reader has gone fails with EPIPE instead of ending the process.
void ignoreBrokenPipes();
