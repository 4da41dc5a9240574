/*
 * Reads the time through one replaceable function pointer, which starts as the real monotonic
 * clock.
 */
#include "platform/Clock.h"

#include <chrono>

namespace {
using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point processStart = SteadyClock::now();

std::int64_t realMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - processStart).count();
}

ClockSource currentSource = realMillis;
}  // namespace

std::int64_t clockMillis() { return currentSource(); }

// Null becomes realMillis, so clockMillis() can call the pointer unchecked.
void setClockSource(ClockSource source) { currentSource = source != nullptr ? source : realMillis; }
