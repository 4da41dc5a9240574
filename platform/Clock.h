#pragma once
// The millisecond clock: wall-clock milliseconds since the process started, from a
// monotonic source. Tests may install their own source to control time.

#include <cstdint>

using ClockSource = std::int64_t (*)();

// Milliseconds since process start (or what the installed source says).
std::int64_t clockMillis();

// Replaces the clock's source; nullptr restores the real clock.
void setClockSource(ClockSource source);
