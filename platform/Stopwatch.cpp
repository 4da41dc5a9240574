#include "platform/Stopwatch.h"

#include "platform/Clock.h"

namespace {
constexpr float kMillisecond = 0.001f;
}  // namespace

Stopwatch::Stopwatch() : start(clockMillis()) {}

void Stopwatch::restart() { start = now(); }

void Stopwatch::hold() {
    if (!heldAt) heldAt = clockMillis();
}

void Stopwatch::resume() {
    if (!heldAt) return;
    start += clockMillis() - *heldAt;
    heldAt.reset();
}

// A held stopwatch reads as if the clock had stopped when it was held.
std::int64_t Stopwatch::now() const { return heldAt.value_or(clockMillis()); }

float Stopwatch::elapsed() const {
    const auto ticks = static_cast<std::int32_t>(now() - start);
    return static_cast<float>(ticks) * kMillisecond;
}
