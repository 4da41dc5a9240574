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

constexpr int kFrames = 10;
constexpr auto kWork = 5ms;

// The calling thread's processor time over ten frames of 5 ms of (sleeping) work, each
// followed by `wait`.
template <class Wait>
double threadSecondsOverFrames(Wait wait) {
    const double before = threadSeconds();
    for (int frame = 0; frame < kFrames; ++frame) {
        std::this_thread::sleep_for(kWork);
        wait();
    }
    return threadSeconds() - before;
}
}  // namespace

// Frames start a period apart whatever their own work took: work of 5 ms a frame
// does not lengthen the period (as a wait measured from after the work would).
TEST(FramePacer, FramesStartAPeriodApartFromStartToStart) {
    // What ten frames cost the thread when every wait is a plain sleep: on a slow or
    // busy machine waking up costs more, for the pacer's waits as much as for these.
    const double sleeping = threadSecondsOverFrames([] { std::this_thread::sleep_for(kPeriod - kWork); });
    FramePacer pacer(kPeriod);
    pacer.waitForNextFrame();  // the first frame starts at once
    const Clock::time_point first = Clock::now();
    const double pacing = threadSecondsOverFrames([&pacer] { pacer.waitForNextFrame(); });
    const auto took = Clock::now() - first;
    EXPECT_GE(took, kFrames * kPeriod - 1ms) << "never early";
    // The wait sleeps all through: a spin of even half a millisecond before each of
    // the ten frames would add 5 ms of the waiting thread's processor time to what
    // plain sleeps cost (twice theirs and a millisecond leave room for noise).
    EXPECT_LT(pacing, 2.0 * sleeping + 0.001) << "plain sleeps took " << sleeping << " s";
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
