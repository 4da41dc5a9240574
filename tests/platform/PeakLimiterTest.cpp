// The mix's last stage on made-up stereo frames: below its ceiling it only multiplies,
// above it it holds the loudest side at the ceiling with the balance kept, and it comes
// back to full gain after the pile.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/PeakLimiter.h"

namespace {
constexpr int kFramesPerSecond = 1000;
constexpr float kReleaseSeconds = 0.01f;   // 10 frames
constexpr float kCeiling = 0.89f;
constexpr int kLoudest = 29163;   // 0.89 of 32767

// The left and right samples of `frames` frames, after the limiter.
std::vector<std::int16_t> limited(PeakLimiter& limiter, std::int16_t left, std::int16_t right, int frames) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) samples.insert(samples.end(), {left, right});
    limiter.process(samples.data(), samples.size());
    return samples;
}
}  // namespace

TEST(PeakLimiter, MultipliesBelowItsCeilingAndHoldsAPileAtItWithTheBalanceKept) {
    PeakLimiter limiter(4.0f, kCeiling, kReleaseSeconds, kFramesPerSecond, 2);
    const std::vector<std::int16_t> quiet = limited(limiter, 1000, -2500, 3);
    EXPECT_EQ(quiet, (std::vector<std::int16_t>{4000, -10000, 4000, -10000, 4000, -10000}));

    // Four times 10,000 is far over the ceiling: the louder side sits at it at once,
    // the other keeps its share.
    const std::vector<std::int16_t> pile = limited(limiter, -10000, 5000, 20);
    for (std::size_t i = 0; i < pile.size(); i += 2) {
        EXPECT_EQ(pile[i], -kLoudest) << "frame " << i / 2;
        EXPECT_NEAR(pile[i + 1], kLoudest / 2, 1) << "frame " << i / 2;
    }

    // After it the gain rises back: a third of the way short of full after one release
    // time, all the way after ten.
    const std::vector<std::int16_t> after = limited(limiter, 1000, 1000, 100);
    const float held = kLoudest / 40000.0f;
    EXPECT_NEAR(after[2 * 9] / 4000.0f, 1.0f - (1.0f - held) / 2.718282f, 0.02f);
    EXPECT_EQ(after[2 * 99], 4000);
}
