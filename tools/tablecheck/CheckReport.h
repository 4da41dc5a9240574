#pragma once
// The checker's report: its balls and games added up (ReportTally), the flipper
// probes, the table's names, where the balls went and the table's drawing, printed as
// text or JSON and drawn as a picture (TablePicture.h), from the tally alone. Each
// ball's and game's own record is there too when the plan keeps them. Nothing in it
// depends on how many threads played the balls.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/tablecheck/BallRecord.h"
#include "tools/tablecheck/DensityGrid.h"
#include "tools/tablecheck/FlipperProbe.h"
#include "tools/tablecheck/GameRun.h"
#include "tools/tablecheck/ReportTally.h"
#include "tools/tablecheck/TableDrawing.h"

struct CheckReport {
    std::string level;
    std::uint32_t seed = 0;
    int ballsPerPolicy = 0;
    float ballSeconds = 0.0f;  ///< a ball still in play after this long was given up
    std::vector<std::string> policies;
    std::vector<std::string> meshNames;
    std::vector<int> targetValues;    ///< points of each target of the mission
    std::vector<BallRecord> records;  ///< policy-major, when the plan keeps them
    int gamesPerPolicy = 0;
    std::vector<GameRecord> games;    ///< the extended games, policy-major, when the plan keeps them
    ReportTally tally;                ///< every ball and game
    bool probed = false;
    FlipperProbes probes;
    DensityGrid density;   ///< where the balls were, every step after their first launch
    TableDrawing drawing;  ///< the table with its flippers at rest

    // Faults of all balls plus flipper-probe shots that went into or through a bar and
    // balls that stayed at rest against a lowered flipper.
    int faultCount() const;
};

void printTextReport(const CheckReport& report, int faultsShown, std::FILE* out);
void printJsonReport(const CheckReport& report, std::FILE* out);
