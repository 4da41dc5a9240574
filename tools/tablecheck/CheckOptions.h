#pragma once
// The checker's command line: every option has a default; numbers are range-checked.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tablecheck/Policy.h"

struct CheckOptions {
    std::string levelFile;  ///< as given
    int ballsPerPolicy = 2000;
    std::vector<PolicyKind> policies = {PolicyKind::none, PolicyKind::random, PolicyKind::aim};
    std::uint32_t seed = 1;  ///< ball n of a policy plays from seed + n
    int workers = 0;         ///< 0: one per core
    float launchLow = 5.0f;  ///< launch speeds drawn from [low, high] (units/s)
    float launchHigh = 50.0f;
    float ballSeconds = 300.0f;  ///< a ball still in play after this long is given up
    float slowStepMs = 1.0f;     ///< CPU time a step may take; 0 turns the check off
    bool json = false;
    bool trace = false;                      ///< every step of every ball on standard output
    bool flipperProbes = true;               ///< the cradle test and the aim maps
    std::string picture = "tablecheck.png";  ///< empty: none
    float inlaneX = 0.0f;                    ///< where the left inlane roll starts (right: mirrored);
    float inlaneZ = 0.0f;                    ///< both 0: above the left pivot, as the table's guides lead
    bool inlaneGiven = false;
    int faultsShown = 20;  ///< in the text report; JSON lists all
};

// Fills options from argv. Returns false with a one-line message in `error` (or with
// `helpAsked` set) when the program should not run.
bool parseCheckOptions(int argc, char** argv, CheckOptions& options, std::string& error, bool& helpAsked);

// The --help text.
const char* checkUsage();
