#include "app/FramePacer.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace {
using namespace std::chrono_literals;
// The leeway the kernel may add to the wait's sleep: small beside a frame, and well
// under the 50 us it allows a thread by default.
constexpr unsigned long kTimerSlackNanoseconds = 10'000;

timespec monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec later(timespec time, std::chrono::nanoseconds by) {
    constexpr long kNanosecondsPerSecond = 1'000'000'000;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(by);
    time.tv_sec += static_cast<time_t>(seconds.count());
    time.tv_nsec += static_cast<long>((by - seconds).count());
    if (time.tv_nsec >= kNanosecondsPerSecond) {
        time.tv_nsec -= kNanosecondsPerSecond;
        ++time.tv_sec;
    }
    return time;
}

// Sleeps until the clock reaches the time point. The deadline is absolute on the
// monotonic clock, so neither a signal that cuts the sleep short nor the time taken
// to go to sleep makes it late. The clock's own epoch is not assumed to be the
// monotonic clock's: the deadline is carried over by its distance from now.
void sleepUntil(FramePacer::Clock::time_point wakeAt) {
    const auto distance = std::chrono::duration_cast<std::chrono::nanoseconds>(wakeAt - FramePacer::Clock::now());
    if (distance <= 0ns) return;
    const timespec deadline = later(monotonicNow(), distance);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}
}  // namespace

FramePacer::FramePacer(Clock::duration framePeriod) : period(framePeriod) {
    prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds, 0, 0, 0);
}

void FramePacer::waitForNextFrame() {
    const Clock::time_point now = Clock::now();
    if (!started || now >= nextStart) {
        started = true;
        nextStart = now + period;
        return;
    }
    sleepUntil(nextStart);
    nextStart += period;
}
