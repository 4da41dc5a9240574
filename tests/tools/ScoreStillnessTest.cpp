// The share of play in which the score stands still for 10 s or more, step by step.

#include <gtest/gtest.h>

#include <vector>

#include "tools/tablecheck/ScoreStillness.h"

namespace {
// A run of steps: in play or not, and whether the score moves on the run's first step.
struct PlayRun {
    int steps;
    bool inPlay;
    bool scores;
};

struct StillnessCase {
    const char* name;
    std::vector<PlayRun> runs;
    int play;
    int still;
};

class Stillness : public testing::TestWithParam<StillnessCase> {};

constexpr int kTen = ScoreStillness::kLongStretchSteps;

const StillnessCase kCases[] = {
    {"AScoreEveryFewSecondsIsNeverStill", {{90, true, true}, {90, true, true}, {90, true, true}}, 270, 0},
    {"TenSecondsWithoutAPointCountWhole", {{30, true, true}, {kTen + 1, true, true}, {30, true, true}},
     kTen + 61, kTen},
    {"JustUnderTenSecondsIsNotStill", {{kTen, true, true}, {30, true, true}}, kTen + 30, 0},
    {"AStretchEndsWhenTheBallLeavesPlay", {{200, true, true}, {100, false, false}, {200, true, false}}, 400, 0},
    {"TheLastStretchCountsAtTheEnd", {{1, true, true}, {kTen, true, false}}, kTen + 1, kTen},
    {"OutOfPlayIsNoPlayTime", {{600, false, false}}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, Stillness, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });
}  // namespace

TEST_P(Stillness, CountsPlayAndLongStillStretches) {
    ScoreStillness stillness;
    int score = 0;
    for (const PlayRun& run : GetParam().runs) {
        for (int step = 0; step < run.steps; ++step) {
            if (step == 0 && run.scores) score += 10;
            stillness.step(run.inPlay, score);
        }
    }
    stillness.finish();
    EXPECT_EQ(stillness.playSteps(), GetParam().play);
    EXPECT_EQ(stillness.stillSteps(), GetParam().still);
}
