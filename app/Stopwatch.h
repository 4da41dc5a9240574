#pragma once
// Stopwatch: the millisecond timer behind frame pacing and the input timers.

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

    // Returns once elapsed() is no longer below seconds: the same millisecond a
    // busy-wait would return at, but it sleeps while more than a few milliseconds
    // remain, so an idle frame loop leaves the processor alone.
    void waitUntil(float seconds) const;

private:
    std::int64_t now() const;

    std::int64_t start;
    std::optional<std::int64_t> heldAt;   ///< the clock's reading when the count was held
};
