#pragma once
// ReportTally: the checker's plays added up as they come, per policy: sums, counts, and
// how many plays had each life, score or mission count (for the quantiles); the faults
// in the order of the plan (policy by policy, ball by ball); and where drained balls
// left play, one mark a pixel of the picture. Its room grows with the faults found,
// never with the number of balls or games, and it comes out the same whatever order
// the plays were added in, and whichever threads added which.

#include <array>
#include <cstdint>
#include <vector>

#include "tools/tablecheck/BallRecord.h"
#include "tools/tablecheck/DrainMarks.h"
#include "tools/tablecheck/GameRun.h"
#include "tools/tablecheck/ReportFigures.h"

// Launch-speed bands (units/s) for the balls lost before a flipper could touch them:
// 5 wide from 20 up to the strongest launch; weaker launches mostly roll back.
inline constexpr float kBandLow = 20.0f;
inline constexpr float kBandWidth = 5.0f;
inline constexpr int kLaunchBands = 6;

inline double bandLow(int band) { return kBandLow + static_cast<float>(band) * kBandWidth; }

// What the balls of one policy add up to.
struct BallTally {
    int balls = 0;
    std::array<int, 4> endings{};
    std::array<int, kDrainRegions> drains{};
    report_figures::Counts lives;    ///< balls by steps of life
    report_figures::Counts points;   ///< balls by points scored
    long long pointsTotal = 0;
    std::vector<long long> targetPoints, targetHits, contacts;
    int missions = 0, layerOneEntries = 0, rampRides = 0, laneShots = 0;
    std::array<int, kFaultKinds> faultBalls{};
    std::array<int, kLaunchBands> bandBalls{}, bandLostEarly{};  ///< by the last launch's speed

    void add(const BallRecord& record);
    void merge(const BallTally& other);
};

// What the extended games of one policy add up to.
struct GameTally {
    int games = 0;
    report_figures::Counts play;       ///< games by steps of play
    report_figures::Counts scores;
    report_figures::Counts missions;   ///< games by missions completed
    long long playSteps = 0, stillSteps = 0;
    long long awards = 0, ballSaves = 0, extraBalls = 0;
    int chainsCompleted = 0;   ///< games that went round the whole chain
    int givenUp = 0;

    void add(const GameRecord& record);
    void merge(const GameTally& other);
};

// A fault and the ball it came from.
struct BallFault {
    int policy = 0;
    int ball = 0;
    std::uint32_t seed = 0;
    Fault fault;
};

struct ReportTally {
    ReportTally() = default;
    ReportTally(std::size_t policies, const PictureFrame& picture)
        : balls(policies), games(policies), drains(picture) {}

    void add(const BallRecord& record);
    void add(const GameRecord& record);
    // Adds another tally of the same plan; the faults stay in the order of the plan.
    void merge(const ReportTally& other);

    std::vector<BallTally> balls;    ///< one per policy
    std::vector<GameTally> games;    ///< one per policy
    std::vector<BallFault> faults;   ///< policy by policy, ball by ball
    DrainMarks drains;
    long long ballCount = 0;
    long long gameCount = 0;
};
