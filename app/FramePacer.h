#pragma once
// FramePacer: frames that start a fixed period apart, measured from one buffer swap to
// the next on the monotonic clock (finer than a millisecond), so the swap and the
// clear are part of the period and not added to it. The wait sleeps while it safely
// can and spins the last stretch to return on time; that stretch is as long as the
// sleeps have lately overslept, so an idle machine spins a fraction of a millisecond.
// A frame whose work takes longer than the period is not waited for and not made up:
// the next period starts when that frame ends.

#include <chrono>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::duration period);

    // Returns when the period since the previous return has passed (at once the
    // first time, and when the period is already over).
    void waitForNextFrame();

    // How long the wait currently spins before a frame starts.
    Clock::duration spinWindow() const { return spin; }

private:
    void learnFromSleep(Clock::duration overslept);

    Clock::duration period;
    Clock::duration spin;
    Clock::time_point nextStart{};
    bool started = false;
};
