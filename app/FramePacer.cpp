#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

namespace {
using namespace std::chrono_literals;
// The spin never gets shorter than a sleep's usual lateness on an idle desktop, nor
// longer than a loaded machine's: past that, a late wake-up is the scheduler's, and
// spinning longer would only burn the processor.
constexpr FramePacer::Clock::duration kShortestSpin = 200us;
constexpr FramePacer::Clock::duration kLongestSpin = 2ms;
constexpr FramePacer::Clock::duration kFirstSpin = 1ms;
// The spin shrinks by this part of its distance to a sleep's lateness per frame.
constexpr int kShrinkDivisor = 8;
}  // namespace

FramePacer::FramePacer(Clock::duration framePeriod) : period(framePeriod), spin(kFirstSpin) {}

void FramePacer::waitForNextFrame() {
    const Clock::time_point now = Clock::now();
    if (!started || now >= nextStart) {
        started = true;
        nextStart = now + period;
        return;
    }
    const Clock::time_point wakeAt = nextStart - spin;
    if (now < wakeAt) {
        std::this_thread::sleep_until(wakeAt);
        learnFromSleep(Clock::now() - wakeAt);
    }
    while (Clock::now() < nextStart) {
    }
    nextStart += period;
}

// A sleep later than the spin lengthens it at once; earlier ones shorten it slowly.
void FramePacer::learnFromSleep(Clock::duration overslept) {
    if (overslept > spin) {
        spin = std::min(overslept, kLongestSpin);
        return;
    }
    spin = std::max(kShortestSpin, spin - (spin - overslept) / kShrinkDivisor);
}
