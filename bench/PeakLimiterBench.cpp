// The mix's limiter on one buffer of the game's audio (512 stereo frames, 11.6 ms at
// 44.1 kHz): what it adds to the audio callback, with a pile of sounds that keeps it
// limiting and with quiet sound that it only multiplies.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/PeakLimiter.h"

namespace {
constexpr int kFrames = 512;

void PeakLimiterBuffer(benchmark::State& state) {
    const auto level = static_cast<std::int16_t>(state.range(0));
    std::vector<std::int16_t> pile(2 * kFrames);
    for (std::size_t i = 0; i < pile.size(); ++i) pile[i] = static_cast<std::int16_t>(i % 7 < 3 ? level : -level);
    // As the mixer sets it up: half a sound's level from channels at 32/255 of it.
    PeakLimiter limiter(0.5f * 255 / 32, 0.89f, 0.1f, 44100, 2);
    std::vector<std::int16_t> buffer(pile.size());
    for (auto _ : state) {
        buffer = pile;
        limiter.process(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}
}  // namespace

// 1000: quiet, multiplied only; 20000: four times that is far over the ceiling.
BENCHMARK(PeakLimiterBuffer)->Arg(1000)->Arg(20000);
