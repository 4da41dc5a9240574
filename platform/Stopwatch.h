#pragma once
// Stopwatch: the millisecond timer behind the input timers (the launcher charge and the
// tilt rule). Frames are paced by FramePacer, on a finer clock.

#include <cstdint>
#include <optional>

class Stopwatch {
public:
    Stopwatch();

    void restart();

    // Stops the count while the game is paused: elapsed() keeps its value until
    // resume(), which carries on from there. Holding a held stopwatch changes nothing.
    void hold();
    void resume();

    // Seconds since the last start, at the clock's millisecond resolution.
    float elapsed() const;

private:
    std::int64_t now() const;

    std::int64_t start;
    std::optional<std::int64_t> heldAt;   ///< the clock's reading when the count was held
};
