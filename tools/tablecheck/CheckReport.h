#pragma once
// The checker's report: every ball's record added up as it arrives (per policy: sums,
// counts, and how many balls had each life and each score), the faults in the order of
// the plan (policy by policy, ball by ball), where balls drained, the flipper probes
// and the table's names, printed as text or JSON. Its size grows with the faults found,
// never with the number of balls; nothing in it depends on how many workers played
// them or in what order their records came.

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/tablecheck/BallRecord.h"
#include "tools/tablecheck/DrainMarks.h"
#include "tools/tablecheck/FlipperProbe.h"

// Launch-speed bands for the balls lost before a flipper could touch them.
inline constexpr int kLaunchBands = 6;

// What the balls of one policy add up to.
struct PolicyTally {
    int balls = 0;
    std::array<int, 4> endings{};
    std::array<int, kDrainRegions> drains{};
    std::map<int, long long> lives;    ///< balls by life in steps
    std::map<int, long long> points;   ///< balls by points scored
    long long pointsTotal = 0;
    std::vector<long long> targetPoints, targetHits, contacts;
    int missions = 0, layerOneEntries = 0, rampRides = 0;
    std::array<int, kFaultKinds> faultBalls{};
    std::array<int, kLaunchBands> bandBalls{}, bandLostEarly{};  ///< by the last launch's speed

    void add(const BallRecord& record);
};

// A fault and the ball it came from.
struct BallFault {
    int policy = 0;
    int ball = 0;
    std::uint32_t seed = 0;
    Fault fault;
};

struct CheckReport {
    std::string level;
    std::uint32_t seed = 0;
    int ballsPerPolicy = 0;
    std::vector<std::string> policies;
    std::vector<std::string> meshNames;
    std::vector<int> targetValues;    ///< points of each target of the mission
    std::vector<PolicyTally> tallies;  ///< one per policy
    std::vector<BallFault> faults;     ///< policy-major, ball by ball
    DrainMarks drains;                 ///< where drained balls left play
    long long balls = 0;               ///< records added
    bool probed = false;
    FlipperProbes probes;

    // Adds a ball's record, in any order of arrival.
    void add(const BallRecord& record);

    // Faults of all balls plus flipper-probe shots that went into or through a bar and
    // balls that stayed at rest against a lowered flipper.
    int faultCount() const;
};

void printTextReport(const CheckReport& report, int faultsShown, std::FILE* out);
void printJsonReport(const CheckReport& report, std::FILE* out);
