#pragma once
// Stopwatch: the millisecond timer behind frame pacing and the input timers.

#include <cstdint>

class Stopwatch {
public:
    Stopwatch();

    void restart();

    // Seconds since the last start, at the clock's millisecond resolution.
    float elapsed() const;

    // Returns once elapsed() is no longer below seconds: the same millisecond a
    // busy-wait would return at, but it sleeps while more than a few milliseconds
    // remain, so an idle frame loop leaves the processor alone.
    void waitUntil(float seconds) const;

private:
    std::int64_t start;
};
