/*
 * Drives the stopwatch from a hand-moved millisecond counter installed as the clock source, so
 * exact elapsed seconds can be checked without waiting in real time.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Stopwatch.h"
#include "platform/Clock.h"

namespace {
std::int64_t fakeNow = 0;
std::int64_t fakeClock() { return fakeNow; }

class StopwatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeNow = 1000;
        setClockSource(fakeClock);
    }
    // Runs after a failed test too, so fakeClock does not stay installed for later tests in this
    // process.
    void TearDown() override { setClockSource(nullptr); }
};
}  // namespace

TEST_F(StopwatchTest, ElapsedCountsWholeMilliseconds) {
    Stopwatch watch;
    fakeNow += 500;
    EXPECT_FLOAT_EQ(watch.elapsed(), 0.5f);
    fakeNow += 33;
    // Exact equality needs the 533 ms total scaled once; adding 0.5f and 0.033f could round
    // differently.
    EXPECT_EQ(watch.elapsed(), 533 * 0.001f);
    watch.restart();
    EXPECT_EQ(watch.elapsed(), 0.0f);
}

TEST_F(StopwatchTest, HeldStopwatchLosesNoTimeAndCarriesOnAfterResume) {
    Stopwatch watch;
    fakeNow += 300;
    watch.hold();
    fakeNow += 5000;
    watch.hold();   // a second hold keeps the first one's moment
    EXPECT_FLOAT_EQ(watch.elapsed(), 0.3f);
    watch.resume();
    EXPECT_FLOAT_EQ(watch.elapsed(), 0.3f);
    fakeNow += 200;
    EXPECT_FLOAT_EQ(watch.elapsed(), 0.5f);
    watch.resume();   // resuming a running stopwatch changes nothing
    EXPECT_FLOAT_EQ(watch.elapsed(), 0.5f);
}
