#pragma once
// Stopwatch: the millisecond timer behind the input timers (the launcher charge and the
// tilt rule). Frames are paced by FramePacer, on a finer clock.

#include <cstdint>

class Stopwatch {
public:
    Stopwatch();

    void restart();

    // Seconds since the last start, at the clock's millisecond resolution.
    float elapsed() const;

private:
    std::int64_t start;
};
