#pragma once
// FramePacer: frames that start a fixed period apart, measured from one buffer swap to
// the next on the monotonic clock (finer than a millisecond), so the swap and the
// clear are part of the period and not added to it. The wait sleeps to the frame's
// start on an absolute deadline, with the thread's timer slack made small, so it
// costs no processor time and wakes a few tens of microseconds late at most on an
// idle machine; being late never adds up, since every start is a whole number of
// periods after the first. A frame whose work takes longer than the period is not
// waited for and not made up: the next period starts when that frame ends.

#include <chrono>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Also narrows the calling thread's timer slack (the leeway the kernel may add to
    // its sleeps, 50 us by default): the thread that waits should be the one that
    // made the pacer.
    explicit FramePacer(Clock::duration period);

    // Returns when the period since the previous return has passed (at once the
    // first time, and when the period is already over).
    void waitForNextFrame();

private:
    Clock::duration period;
    Clock::time_point nextStart{};
    bool started = false;
};
