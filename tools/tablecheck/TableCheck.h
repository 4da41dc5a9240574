#pragma once
// TableCheck: the table checker as a library. Hand it a level file, the players and the
// seeds (a CheckPlan); it plays every ball through the game's own physics and rules,
// each thread of this process on a table of its own (a LiveTable: no display, no GL
// context), and hands back the report, the same for the same plan on any number of
// threads. The report is printed as text or JSON and drawn as a picture from the
// report alone (CheckReport.h, TablePicture.h). The command-line program (main.cpp)
// is this and nothing more:
//
//     CheckPlan plan;
//     plan.levelFile = "asciitest.txt";
//     plan.policies = {PolicyKind::aim};
//     plan.ballsPerPolicy = 500;
//     CheckReport report;
//     std::string error;
//     if (!checkTable(plan, report, error)) return fail(error);
//     printTextReport(report, 20, stdout);
//     writeTablePicture("tablecheck.png", report, error);
//     return report.faultCount() > 0 ? 1 : 0;

#include <string>

#include "tools/tablecheck/CheckPlan.h"
#include "tools/tablecheck/CheckReport.h"

// Plays the plan into the report (which it fills from empty). False, with the reason
// in one line, when the level does not load as a table with both flippers, the
// orientation mesh and a launcher; the report is then left empty.
bool checkTable(const CheckPlan& plan, CheckReport& report, std::string& error);

// How many threads a check of the plan plays its balls on.
int threadsFor(const CheckPlan& plan);
