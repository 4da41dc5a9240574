#include "app/Stopwatch.h"

#include <chrono>
#include <thread>

#include "platform/Clock.h"

namespace {
constexpr float kMillisecond = 0.001f;
// Sleeping is coarse (the scheduler may oversleep by a millisecond or so), so the
// last couple of milliseconds are spun to return on the exact tick.
constexpr float kSpinWindowSeconds = 0.002f;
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

void Stopwatch::waitUntil(float seconds) const {
    for (float now = elapsed(); now < seconds; now = elapsed()) {
        const float remaining = seconds - now;
        if (remaining > kSpinWindowSeconds) {
            const auto sleepMicros = static_cast<long>((remaining - kSpinWindowSeconds) * 1e6f);
            std::this_thread::sleep_for(std::chrono::microseconds(sleepMicros));
        }
    }
}
