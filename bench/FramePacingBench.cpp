// The frame pacer at the game's 1/30 s with frames that do some work: the rate it
// keeps (frames a second, swap to swap), the shortest and longest frame, and the
// processor time the wait costs (the waiting thread's own).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "app/FramePacer.h"

namespace {
using Clock = FramePacer::Clock;
constexpr int kFrames = 60;  // two seconds of game

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void BM_FramePacing(benchmark::State& state) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30.0));
    const auto work = std::chrono::milliseconds(state.range(0));
    for (auto _ : state) {
        FramePacer pacer(period);
        pacer.waitForNextFrame();
        const Clock::time_point first = Clock::now();
        Clock::time_point previous = first;
        Clock::duration longest{};
        Clock::duration shortest = Clock::duration::max();
        const double cpuBefore = threadSeconds();
        for (int frame = 0; frame < kFrames; ++frame) {
            std::this_thread::sleep_for(work);  // the frame's own work, off the processor
            pacer.waitForNextFrame();
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, now - previous);
            shortest = std::min(shortest, now - previous);
            previous = now;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - first).count();
        const double cpu = threadSeconds() - cpuBefore;
        state.SetIterationTime(seconds);
        state.counters["frames_per_s"] = kFrames / seconds;
        state.counters["longest_frame_ms"] = std::chrono::duration<double, std::milli>(longest).count();
        state.counters["shortest_frame_ms"] = std::chrono::duration<double, std::milli>(shortest).count();
        state.counters["wait_cpu_ms_per_frame"] = 1000.0 * cpu / kFrames;
    }
}
BENCHMARK(BM_FramePacing)->Arg(0)->Arg(10)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace
