#include "app/Stopwatch.h"

#include "platform/Clock.h"

namespace {
constexpr float kMillisecond = 0.001f;
}  // namespace

Stopwatch::Stopwatch() : start(clockMillis()) {}

void Stopwatch::restart() { start = clockMillis(); }

float Stopwatch::elapsed() const {
    const auto ticks = static_cast<std::int32_t>(clockMillis() - start);
    return static_cast<float>(ticks) * kMillisecond;
}
