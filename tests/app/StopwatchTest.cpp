#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "app/Stopwatch.h"
#include "platform/Clock.h"

namespace {
std::int64_t fakeNow = 0;
std::int64_t fakeClock() { return fakeNow; }

class StopwatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting above zero shows that elapsed time is a difference between readings.
        fakeNow = 1000;
        setClockSource(fakeClock);
    }
    void TearDown() override { setClockSource(nullptr); }
};

// A clock that advances one millisecond per reading: a wait reads it until it has
// seen the frame time pass.
std::int64_t tickingNow = 0;
std::int64_t tickingClock() { return tickingNow++; }
}  // namespace

TEST_F(StopwatchTest, ElapsedCountsWholeMilliseconds) {
    Stopwatch watch;
    fakeNow += 500;
    EXPECT_FLOAT_EQ(watch.elapsed(), 0.5f);
    watch.restart();
    EXPECT_EQ(watch.elapsed(), 0.0f);
}

TEST_F(StopwatchTest, FrameWaitEndsAtThirtyFourMilliseconds) {
    // 33 ms x 0.001 is still below the frame time of 1/30 s; 34 ms is not.
    EXPECT_LT(33 * 0.001f, 0.0333333351f);
    EXPECT_GE(34 * 0.001f, 0.0333333351f);
    tickingNow = 0;
    setClockSource(tickingClock);
    Stopwatch watch;  // reads 0
    watch.waitUntil(0.0333333351f);
    // The last reading that ended the wait was 34.
    EXPECT_EQ(tickingNow, 35);
}

TEST_F(StopwatchTest, WaitReturnsAtOnceWhenTheTimeHasPassed) {
    Stopwatch watch;
    fakeNow += 50;
    watch.waitUntil(0.0333333351f);  // would hang on the frozen clock otherwise
    SUCCEED();
}

TEST(StopwatchRealClock, WaitSleepsForTheFrameAndReturnsOnTime) {
    Stopwatch watch;
    const std::clock_t cpuBefore = std::clock();
    watch.waitUntil(0.1f);
    const std::clock_t cpuUsed = std::clock() - cpuBefore;
    EXPECT_GE(watch.elapsed(), 0.1f);
    // A pure busy-wait would burn the whole 100 ms of processor time.
    EXPECT_LT(static_cast<double>(cpuUsed) / CLOCKS_PER_SEC, 0.05);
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
    // Only running time counts: 300 ms before the hold plus these 200 make 0.5 s, without the held
    // 5000.
    fakeNow += 200;
    EXPECT_FLOAT_EQ(watch.elapsed(), 0.5f);
    watch.resume();   // resuming a running stopwatch changes nothing
    EXPECT_FLOAT_EQ(watch.elapsed(), 0.5f);
}
