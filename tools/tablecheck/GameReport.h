#pragma once
// The extended games of one policy in the checker's report: how long they played, how
// often an award came, how far the missions went, the ball saves and extra balls, and
// the share of play in which the score stood still for 10 s or more.

#include <cstdio>

struct CheckReport;

// A few lines of the policy's text report; nothing when the check played no game.
void printTextGames(const CheckReport& report, int policy, std::FILE* out);
// The policy's "extendedGames" member of the JSON report, without a comma after it.
void printJsonGames(const CheckReport& report, int policy, std::FILE* out);
