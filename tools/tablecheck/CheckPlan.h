#pragma once
// CheckPlan: what a check plays (TableCheck.h): the level, the players, how many balls
// and extended games from which seed, on how many threads, and the limits of a ball's
// play.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "math/Vector3.h"
#include "tools/tablecheck/Policy.h"

struct CheckPlan {
    std::string levelFile;  ///< its folder holds its height.txt, made there when missing
    std::vector<PolicyKind> policies = {PolicyKind::none, PolicyKind::random, PolicyKind::aim};
    int ballsPerPolicy = 2000;
    int gamesPerPolicy = 0;      ///< whole extended games, ball after ball, besides the single balls
    std::uint32_t seed = 1;      ///< ball n of a policy plays from seed + n
    int threads = 0;             ///< 0: one per core
    float launchLow = 5.0f;      ///< launch speeds drawn from [low, high] (units/s)
    float launchHigh = 50.0f;
    float ballSeconds = 300.0f;  ///< a ball still in play after this long is given up
    float slowStepMs = 1.0f;     ///< CPU time a step may take; 0 turns the check off
    bool flipperProbes = true;   ///< the cradle test, the aim maps and the rest test
    std::optional<Vector3> inlane;  ///< where the left inlane roll starts; none: above the left pivot
    std::FILE* trace = nullptr;     ///< every step of every ball, on one thread; null: none
    // Every ball's and game's own record in the report besides their tally; without
    // them the check's memory does not grow with the number of balls.
    bool keepRecords = true;
    // Called after each ball with the balls done and all of them, from the thread that
    // played it (one call at a time); may be empty.
    std::function<void(int done, int total)> progress;
};

