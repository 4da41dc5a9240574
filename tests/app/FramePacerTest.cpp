// The frame pacer on the real clock. Only one-sided bounds are asserted (a busy
// machine may always wake the game late); the timing program bench/FramePacing prints
// the rate it keeps.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "app/FramePacer.h"

namespace {
using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

constexpr auto kPeriod = 20ms;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
}  // namespace

// Frames start a period apart whatever their own work took: work of 5 ms a frame
// does not lengthen the period (as a wait measured from after the work would).
TEST(FramePacer, FramesStartAPeriodApartFromStartToStart) {
    FramePacer pacer(kPeriod);
    pacer.waitForNextFrame();  // the first frame starts at once
    const Clock::time_point first = Clock::now();
    constexpr int kFrames = 10;
    const double cpuBefore = threadSeconds();
    for (int frame = 0; frame < kFrames; ++frame) {
        std::this_thread::sleep_for(5ms);
        pacer.waitForNextFrame();
    }
    const auto took = Clock::now() - first;
    const double cpuSeconds = threadSeconds() - cpuBefore;
    EXPECT_GE(took, kFrames * kPeriod - 1ms) << "never early";
    // The wait sleeps all through: a spin of even half a millisecond before each of
    // the ten frames would cost 5 ms of the waiting thread's processor time (a busy
    // machine delays a sleeping thread, but does not make it use the processor).
    EXPECT_LT(cpuSeconds, 0.005);
}

// A frame that overran is not made up by short frames after it.
TEST(FramePacer, ALateFrameIsNotMadeUp) {
    FramePacer pacer(kPeriod);
    pacer.waitForNextFrame();
    std::this_thread::sleep_for(3 * kPeriod);
    const Clock::time_point lateStart = Clock::now();
    pacer.waitForNextFrame();
    EXPECT_LT(Clock::now() - lateStart, kPeriod) << "an overrun frame is not waited for";
    const Clock::time_point next = Clock::now();
    pacer.waitForNextFrame();
    EXPECT_GE(Clock::now() - next, kPeriod - 1ms) << "the frame after it gets its whole period";
}
