/*
 * Writes one policy's extended-game figures to an open stream, either as indented text lines or as
 * one member of a JSON object. Both printers take the policy's GameTally from the report and never
 * read the single game records, so the figures don't depend on whether the plan kept those. They
 * share the same rate helpers and differ in rounding and in how they treat a policy without games.
 */
#include "tools/tablecheck/GameReport.h"

#include <algorithm>
#include <vector>

#include "tools/tablecheck/CheckReport.h"
#include "tools/tablecheck/ReportFigures.h"

namespace {

using report_figures::percent;
using report_figures::largest;
using report_figures::quantile;
using report_figures::seconds;

double awardsPerMinute(const GameTally& s) {
    // Total play is a long long but is cast to int here, so it is capped at 2^30 steps first to
    // keep the cast in range.
    const double minutes = seconds(static_cast<int>(std::min<long long>(s.playSteps, 1LL << 30))) / 60.0;
    // With 6 awards in 90 s of play, minutes is 1.5 and the rate 4.0; no play gives 0 instead of a
    // division by zero.
    return minutes > 0 ? static_cast<double>(s.awards) / minutes : 0.0;
}

double perGame(long long count, const GameTally& s) {
    return s.games == 0 ? 0.0 : static_cast<double>(count) / s.games;
}

}  // namespace

void printTextGames(const CheckReport& report, int policy, std::FILE* out) {
    const GameTally& s = report.tally.games.at(static_cast<size_t>(policy));
    if (s.games == 0) return;
    // The temporary string behind c_str() lives until the fprintf call ends, so the pointer stays
    // valid while it is printed.
    std::fprintf(out, "  extended games: %d; play per game (s) median %.0f, quartiles %.0f to %.0f; score median %d%s\n",
                 s.games, seconds(quantile(s.play, 0.5)), seconds(quantile(s.play, 0.25)),
                 seconds(quantile(s.play, 0.75)), quantile(s.scores, 0.5),
                 s.givenUp > 0 ? (", " + std::to_string(s.givenUp) + " given up").c_str() : "");
    std::fprintf(out,
                 "    awards %.1f a minute of play; missions completed per game median %d, quartiles %d to %d, most %d; "
                 "the whole chain in %.1f %% of games\n",
                 awardsPerMinute(s), quantile(s.missions, 0.5), quantile(s.missions, 0.25),
                 quantile(s.missions, 0.75), largest(s.missions), percent(s.chainsCompleted, s.games));
    std::fprintf(out,
                 "    ball saves %.2f a game, extra balls %.2f a game; the score still for 10 s or more in %.1f %% of "
                 "play\n",
                 perGame(s.ballSaves, s), perGame(s.extraBalls, s), percent(s.stillSteps, s.playSteps));
}

// Unlike the text printer it has no early return, so the key is written even for zero games, where
// perGame's zero check matters.
void printJsonGames(const CheckReport& report, int policy, std::FILE* out) {
    const GameTally& s = report.tally.games.at(static_cast<size_t>(policy));
    std::fprintf(out,
                 "\"extendedGames\": {\"games\": %d, \"givenUp\": %d, \"playSeconds\": {\"median\": %.3f, "
                 "\"lowerQuartile\": %.3f, \"upperQuartile\": %.3f}, \"scoreMedian\": %d,\n",
                 s.games, s.givenUp, seconds(quantile(s.play, 0.5)), seconds(quantile(s.play, 0.25)),
                 seconds(quantile(s.play, 0.75)), quantile(s.scores, 0.5));
    std::fprintf(out,
                 "       \"awardsPerMinute\": %.2f, \"missionsCompleted\": {\"median\": %d, \"lowerQuartile\": %d, "
                 "\"upperQuartile\": %d, \"most\": %d}, \"chainCompletedPercent\": %.2f,\n",
                 awardsPerMinute(s), quantile(s.missions, 0.5), quantile(s.missions, 0.25),
                 quantile(s.missions, 0.75), largest(s.missions), percent(s.chainsCompleted, s.games));
    // Closes the object without a comma or newline; the caller must write whatever separates it
    // from what follows.
    std::fprintf(out, "       \"ballSavesPerGame\": %.3f, \"extraBallsPerGame\": %.3f, \"scoreStillPercent\": %.2f}",
                 perGame(s.ballSaves, s), perGame(s.extraBalls, s), percent(s.stillSteps, s.playSteps));
}
