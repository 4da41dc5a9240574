#pragma once
// The debug channel: progress and diagnostic lines of the game. Every write goes to
// standard error at once, exactly as given (callers supply their own line ends);
// writing never blocks, fails or ends the caller: text that standard error cannot take
// at once is dropped (see StandardError.h). Tests can capture the channel instead.

#include <string>

// Writes text to the channel as one piece.
void debugWrite(const char* text);

// Formats like printf into a local buffer and writes the result as one piece.
// Text beyond 1023 characters is cut.
void debugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While alive, the channel's text written on the thread that made it is collected here
// instead of going to standard error; other threads' lines are not. Captures nest: the
// innermost one of the thread collects. A capture is used and destroyed on its thread.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    const std::string& text() const { return collected; }
    void clear() { collected.clear(); }

private:
    friend void debugWrite(const char* text);
    std::string collected;
    DebugCapture* outer;
};
