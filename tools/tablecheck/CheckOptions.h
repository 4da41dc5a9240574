#pragma once
// The checker's command line: every option has a default; numbers are range-checked.
// Options and their values are read with getopt_long: "--balls 300" or "--balls=300".

#include <string>

#include "tools/tablecheck/CheckPlan.h"

// The command line's plan before its options: the library's, with extended games.
inline CheckPlan commandLinePlan() {
    constexpr int kDefaultGamesPerPolicy = 100;
    CheckPlan plan;
    plan.gamesPerPolicy = kDefaultGamesPerPolicy;
    return plan;
}

struct CheckOptions {
    CheckPlan plan = commandLinePlan();      ///< what to play
    bool json = false;                       ///< the report as JSON instead of text
    bool trace = false;                      ///< every step of every ball on standard output
    std::string picture = "tablecheck.png";  ///< empty: none
    int faultsShown = 20;                    ///< in the text report; JSON lists all
    std::string replayFile;                  ///< a game's replay to play on the level instead of the balls
};

// Fills options from argv. Returns false with a one-line message in `error` (or with
// `helpAsked` set) when the program should not run.
bool parseCheckOptions(int argc, char** argv, CheckOptions& options, std::string& error, bool& helpAsked);

// The --help text.
const char* checkUsage();
