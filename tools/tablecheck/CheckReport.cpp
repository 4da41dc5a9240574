/*
 * Writes a finished CheckReport to a stream, as text to read or as one JSON object, without
 * changing it. Both forms go policy by policy, take their figures from summarise and the small
 * helpers after it, then add the flipper probes if they ran and end with the faults. A policy's
 * index ties its name, its tally and its faults together. The JSON is printed in pieces that leave
 * a comma or closing bracket to one another, so the printers must be called in their present
 * order.
 */
#include "tools/tablecheck/CheckReport.h"

#include <algorithm>
#include <array>

#include "tools/tablecheck/GameReport.h"
#include "tools/tablecheck/ReportFigures.h"

namespace {

using report_figures::percent;
using report_figures::largest;
using report_figures::quantile;
using report_figures::seconds;

// A policy's tally with a figure for every mesh and target, also those no ball met.
BallTally summarise(const CheckReport& report, int policy) {
    // Works on a copy, so the padding never reaches the report. at() throws if there are more
    // policy names than tallies. The max keeps a list that is already longer than the names or
    // values; code that walks these lists must therefore check before it looks up a name or value
    // by the same index.
    BallTally s = report.tally.balls.at(static_cast<size_t>(policy));
    s.contacts.resize(std::max(s.contacts.size(), report.meshNames.size()), 0);
    s.targetPoints.resize(std::max(s.targetPoints.size(), report.targetValues.size()), 0);
    s.targetHits.resize(std::max(s.targetHits.size(), report.targetValues.size()), 0);
    return s;
}

// The numerator of the outlane share; drainCount, taken from the endings and not from the regions,
// is what it is divided by.
int outlaneDrains(const BallTally& s) {
    return s.drains[static_cast<size_t>(DrainRegion::leftOutlane)] +
           s.drains[static_cast<size_t>(DrainRegion::rightOutlane)];
}

int drainCount(const BallTally& s) { return s.endings[static_cast<size_t>(Ending::drained)]; }

// How many times the busier outlane's drains the other's (0 when either took none).
double outlaneSideRatio(const BallTally& s) {
    // 30 left and 20 right give 1.5, and so do 20 and 30; without the cast the integer division
    // would give 1. A result of 0 can't be a real ratio, since those are at least 1, so callers
    // can use it as the mark for no ratio.
    const int left = s.drains[static_cast<size_t>(DrainRegion::leftOutlane)];
    const int right = s.drains[static_cast<size_t>(DrainRegion::rightOutlane)];
    if (left == 0 || right == 0) return 0.0;
    return left > right ? static_cast<double>(left) / right : static_cast<double>(right) / left;
}

int stillInPlay(const BallTally& s) { return s.endings[static_cast<size_t>(Ending::timedOut)]; }

// The number keeps two meshes of the same name apart, which matters where the label is a JSON key.
// A mesh of -1, or one past the names, becomes "-".
std::string meshLabel(const CheckReport& report, int mesh) {
    if (mesh < 0 || mesh >= static_cast<int>(report.meshNames.size())) return "-";
    return report.meshNames[static_cast<size_t>(mesh)] + " (#" + std::to_string(mesh) + ")";
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            // The escape is six characters and a terminator, which fits the eight bytes.
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* jsonBool(bool value) { return value ? "true" : "false"; }

const char* sideName(int side) { return side == 0 ? "left" : "right"; }

// One character per shot for the text maps.
char shotMark(const FlipperShot& shot) {
    // The first test that holds wins, so a fault hides whatever else the shot did, and a ramp ride
    // that also hit the target shows as R. The letters are explained in the legend of
    // printTextReport and have to match it.
    if (shot.inside || shot.through) return 'X';
    if (shot.outcome == ShotOutcome::notCradled) return '?';
    if (shot.rampRide) return 'R';
    if (shot.hitTarget) return 'T';
    if (shot.madeLane) return 'L';
    if (shot.outcome == ShotOutcome::cradledAgain) return 'c';
    if (shot.drained) return shot.outcome == ShotOutcome::struck ? 'd' : '.';
    // Up the table is towards negative z: a highestZ of -12 gives ^, while -4 gives s if the ball
    // was struck and r if not.
    return shot.highestZ < -10.0f ? '^' : (shot.outcome == ShotOutcome::struck ? 's' : 'r');
}

// Tests for longestRun, each looking at its own flag and not at the mark shown. A shot marked R
// that also hit the target therefore still counts in the target's run.
bool ridesTheRamp(const FlipperShot& shot) { return shot.rampRide; }
bool hitsTheTarget(const FlipperShot& shot) { return shot.hitTarget; }
bool makesTheLane(const FlipperShot& shot) { return shot.madeLane; }
// Joins runs of different kinds: the marks RTL make a run of 1 for each kind alone but 3 for any.
bool makesAShot(const FlipperShot& shot) { return shot.rampRide || shot.hitTarget || shot.madeLane; }

// The title is padded to 26 characters, the length of the longest one, "right cradle, release
// 1-12", so that the maps start in the same column and can be compared by position.
void printShots(std::FILE* out, const char* title, const std::vector<FlipperShot>& shots) {
    std::fprintf(out, "  %-26s ", title);
    for (const FlipperShot& shot : shots) std::fputc(shotMark(shot), out);
    std::fprintf(out, "  in a row: ramp %d, target %d, lane %d, any %d\n", longestRun(shots, ridesTheRamp),
                 longestRun(shots, hitsTheTarget), longestRun(shots, makesTheLane), longestRun(shots, makesAShot));
}

// The seconds each drop of the rest test took to roll off, "stays" for one that did not.
void printRestTimes(std::FILE* out, const std::vector<RestDrop>& drops, bool atPivot) {
    // Negative steps mean the ball never rolled off. The pivot and arm drops share one list, so
    // printRest calls this twice and each call passes over the other kind.
    for (const RestDrop& drop : drops) {
        if (drop.atPivot != atPivot) continue;
        if (drop.steps < 0) {
            std::fprintf(out, " stays");
        } else {
            std::fprintf(out, " %.1f", seconds(drop.steps));
        }
    }
}

void printRest(std::FILE* out, int side, const std::vector<RestDrop>& drops) {
    std::fprintf(out, "  %s flipper lowered, a ball at rest rolls off: the pivot in", sideName(side));
    printRestTimes(out, drops, true);
    std::fprintf(out, " s, the arm in");
    printRestTimes(out, drops, false);
    std::fprintf(out, " s\n");
}

void printLostEarly(std::FILE* out, const BallTally& s) {
    std::fprintf(out, "  lost within 3 s of a launch, never within a flipper's reach, by launch speed:");
    // A band ends where the next begins, so the last pass asks bandLow for kLaunchBands itself,
    // one past the last band.
    for (int b = 0; b < kLaunchBands; ++b) {
        std::fprintf(out, "%s %.0f-%.0f %.1f %% (%d of %d)", b == 0 ? "" : ",", bandLow(b), bandLow(b + 1),
                     percent(s.bandLostEarly[b], s.bandBalls[b]), s.bandLostEarly[b], s.bandBalls[b]);
    }
    std::fputc('\n', out);
}

// Gives what a replay of the ball needs: ball n plays from seed + n, so the printed seed with
// --balls 1 makes it ball 0 of the same policy. The policy index is used unchecked and must belong
// to report.policies.
void printFaultLine(std::FILE* out, const CheckReport& report, const BallFault& found) {
    const Fault& f = found.fault;
    std::fprintf(out, "  %-20s %-7s seed %u step %d at (%.3f, %.3f, %.3f)", faultName(f.kind),
                 report.policies[static_cast<size_t>(found.policy)].c_str(), found.seed, f.step,
                 static_cast<double>(f.position.x), static_cast<double>(f.position.y),
                 static_cast<double>(f.position.z));
    // A fault that involves no mesh has a negative index, and its line ends after the position.
    if (f.mesh >= 0) std::fprintf(out, " %s", meshLabel(report, f.mesh).c_str());
    std::fputc('\n', out);
}

}  // namespace

// The probes count only if they ran. Their faults are in this total but not in the lists of
// faults, which hold those of the balls: 2 from the probes and 5 from balls print as "faults: 7"
// above five lines.
int CheckReport::faultCount() const {
    return (probed ? probes.faults() : 0) + static_cast<int>(tally.faults.size());
}

void printTextReport(const CheckReport& report, int faultsShown, std::FILE* out) {
    std::fprintf(out, "tablecheck %s: %d balls and %d extended games per policy from seed %u\n", report.level.c_str(),
                 report.ballsPerPolicy, report.gamesPerPolicy, report.seed);
    for (size_t p = 0; p < report.policies.size(); ++p) {
        const BallTally s = summarise(report, static_cast<int>(p));
        // The labels are tied to positions 0 to 3, so Ending has to keep the order drained, stuck,
        // timed out, broken. The JSON relies on the same order.
        std::fprintf(out, "\npolicy %s: %d balls: %d drained, %d stuck, %d timed out, %d broken\n",
                     report.policies[p].c_str(), s.balls, s.endings[0], s.endings[1], s.endings[2], s.endings[3]);
        std::fprintf(out,
                     "  ball life (s): median %.1f, quartiles %.1f to %.1f, longest %.1f; still in play after %.0f s: "
                     "%.1f %%\n",
                     seconds(quantile(s.lives, 0.5)), seconds(quantile(s.lives, 0.25)),
                     seconds(quantile(s.lives, 0.75)), seconds(largest(s.lives)),
                     static_cast<double>(report.ballSeconds), percent(stillInPlay(s), s.balls));
        std::fprintf(out, "  drains, where they left play:");
        for (int k = 0; k < kDrainRegions; ++k) {
            std::fprintf(out, "%s %s %d", k == 0 ? "" : ",", regionName(static_cast<DrainRegion>(k)), s.drains[k]);
        }
        std::fprintf(out, "; outlanes %.1f %% of drains", percent(outlaneDrains(s), drainCount(s)));
        // Left out when one side took no drain, as there is nothing to compare.
        if (outlaneSideRatio(s) > 0.0) std::fprintf(out, ", the busier side %.2f times the other", outlaneSideRatio(s));
        std::fputc('\n', out);
        printLostEarly(out, s);
        // --balls 0 is a valid request, so the mean guards against dividing by zero.
        std::fprintf(out, "  points per ball: mean %.1f, median %d, most %d\n",
                     s.balls == 0 ? 0.0 : static_cast<double>(s.pointsTotal) / s.balls, quantile(s.points, 0.5),
                     largest(s.points));
        // Targets are numbered from 1, unlike meshes, whose labels count from 0. A tally may know
        // more targets than the level lists values for; those show 0 points each.
        for (size_t t = 0; t < s.targetPoints.size(); ++t) {
            std::fprintf(out, "    target #%zu (%d points): %lld hits, %lld points\n", t + 1,
                         t < report.targetValues.size() ? report.targetValues[t] : 0, s.targetHits[t],
                         s.targetPoints[t]);
        }
        std::fprintf(out, "  missions completed %d, layer-1 entries %d, full ramp rides %d, bumper lane shots %d\n",
                     s.missions, s.layerOneEntries, s.rampRides, s.laneShots);
        std::fprintf(out, "  contacts per mesh:\n");
        // Meshes that no ball touched are passed over, here and in the JSON.
        for (size_t m = 0; m < s.contacts.size(); ++m) {
            if (s.contacts[m] > 0)
                std::fprintf(out, "    %-40s %lld\n", meshLabel(report, static_cast<int>(m)).c_str(), s.contacts[m]);
        }
        std::fprintf(out, "  balls with a fault:");
        // Serves twice: it puts the comma before the second and later kinds, and if still false at
        // the end the line reads "none".
        bool any = false;
        for (int k = 0; k < kFaultKinds; ++k) {
            if (s.faultBalls[k] == 0) continue;
            std::fprintf(out, "%s %s %d", any ? "," : "", faultName(static_cast<FaultKind>(k)), s.faultBalls[k]);
            any = true;
        }
        std::fprintf(out, "%s\n", any ? "" : " none");
        printTextGames(report, static_cast<int>(p), out);
    }

    if (report.probed) {
        std::fprintf(out,
                     "\nflippers (X into or through the bar, R rode the whole ramp, T hit the standup target, "
                     "L went up the bumper\n  lane, ^ up past z -10, s struck, r rolled off, d struck and drained, "
                     ". drained, c cradled again, ? no cradle;\n  in a row: the most consecutive timings that ride the "
                     "whole ramp, that hit the target, that go up the lane,\n  that do any of the three):\n");
        // The timing ranges in the titles are fixed text that tells which timings the first and
        // last characters stand for; they must follow the probes if those try others. The rest
        // times get a loop of their own so that the four maps stay together.
        for (int side = 0; side < 2; ++side) {
            const std::string cradleTitle = std::string(sideName(side)) + " cradle, release 1-12";
            const std::string aimTitle = std::string(sideName(side)) + " inlane, press 0-59";
            printShots(out, cradleTitle.c_str(), report.probes.cradle[side]);
            printShots(out, aimTitle.c_str(), report.probes.aimMap[side]);
        }
        for (int side = 0; side < 2; ++side) printRest(out, side, report.probes.rest[side]);
    }

    const int faults = report.faultCount();
    std::fprintf(out, "\nfaults: %d\n", faults);
    int shown = 0;
    // Goes on past the limit only to count. With 25 faults and a limit of 20 it prints 20 lines
    // and shown ends at 25, giving "... and 5 more"; a limit of 0 prints that last line alone.
    for (const BallFault& found : report.tally.faults) {
        if (shown++ < faultsShown) printFaultLine(out, report, found);
    }
    if (shown > faultsShown) std::fprintf(out, "  ... and %d more (all of them with --json)\n", shown - faultsShown);
}

namespace {

// One policy's figures, as one JSON object without its closing brace.
void printJsonPolicy(const CheckReport& report, size_t p, std::FILE* out) {
    // Leaves the object open after a comma, so printJsonGames has to add at least one member
    // without a comma after it; printJsonReport then writes the brace.
    const BallTally s = summarise(report, static_cast<int>(p));
    std::fprintf(
        out, "    {\"policy\": %s, \"balls\": %d, \"drained\": %d, \"stuck\": %d, \"timedOut\": %d, \"broken\": %d,\n",
        jsonText(report.policies[p]).c_str(), s.balls, s.endings[0], s.endings[1], s.endings[2], s.endings[3]);
    std::fprintf(out,
                 "     \"lifeSeconds\": {\"median\": %.3f, \"lowerQuartile\": %.3f, \"upperQuartile\": %.3f, "
                 "\"longest\": %.3f},\n",
                 seconds(quantile(s.lives, 0.5)), seconds(quantile(s.lives, 0.25)), seconds(quantile(s.lives, 0.75)),
                 seconds(largest(s.lives)));
    std::fprintf(out, "     \"drains\": {");
    // Regions with no drains are written too, so the keys are the same for each policy; the fault
    // kinds below are treated alike.
    for (int k = 0; k < kDrainRegions; ++k) {
        std::fprintf(out, "%s%s: %d", k == 0 ? "" : ", ", jsonText(regionName(static_cast<DrainRegion>(k))).c_str(),
                     s.drains[k]);
    }
    // The ratio's key is present even when there is no ratio, and then holds 0, where the text
    // report leaves it out.
    std::fprintf(out, "},\n     \"outlanePercent\": %.2f, \"outlaneSideRatio\": %.3f, \"stillInPlayPercent\": %.2f,\n",
                 percent(outlaneDrains(s), drainCount(s)), outlaneSideRatio(s), percent(stillInPlay(s), s.balls));
    std::fprintf(out, "     \"lostSoonAfterLaunch\": [");
    for (int b = 0; b < kLaunchBands; ++b) {
        std::fprintf(out, "%s{\"launchLow\": %.0f, \"launchHigh\": %.0f, \"balls\": %d, \"lost\": %d, \"percent\": %.2f}",
                     b == 0 ? "" : ", ", bandLow(b), bandLow(b + 1), s.bandBalls[b], s.bandLostEarly[b],
                     percent(s.bandLostEarly[b], s.bandBalls[b]));
    }
    std::fprintf(out, "],\n     \"points\": {\"total\": %lld, \"median\": %d, \"most\": %d},\n", s.pointsTotal,
                 quantile(s.points, 0.5), largest(s.points));
    std::fprintf(out, "     \"targets\": [");
    for (size_t t = 0; t < s.targetPoints.size(); ++t) {
        std::fprintf(out, "%s{\"target\": %zu, \"hits\": %lld, \"points\": %lld}", t == 0 ? "" : ", ", t + 1,
                     s.targetHits[t], s.targetPoints[t]);
    }
    std::fprintf(out,
                 "],\n     \"missionsCompleted\": %d, \"layerOneEntries\": %d, \"fullRampRides\": %d, "
                 "\"bumperLaneShots\": %d,\n",
                 s.missions, s.layerOneEntries, s.rampRides, s.laneShots);
    std::fprintf(out, "     \"contacts\": {");
    // A flag and not m == 0, because leading meshes may be skipped: with contacts 0, 4, 2 the
    // first entry written is mesh 1, which must have no comma before it.
    bool first = true;
    for (size_t m = 0; m < s.contacts.size(); ++m) {
        if (s.contacts[m] == 0) continue;
        std::fprintf(out, "%s%s: %lld", first ? "" : ", ", jsonText(meshLabel(report, static_cast<int>(m))).c_str(),
                     s.contacts[m]);
        first = false;
    }
    std::fprintf(out, "},\n     \"ballsWithFault\": {");
    for (int k = 0; k < kFaultKinds; ++k) {
        std::fprintf(out, "%s%s: %d", k == 0 ? "" : ", ", jsonText(faultName(static_cast<FaultKind>(k))).c_str(),
                     s.faultBalls[k]);
    }
    std::fprintf(out, "},\n     ");
    printJsonGames(report, static_cast<int>(p), out);
}

// A ball that stayed has rolledOff false and seconds 0, so the seconds mean something only when
// rolledOff is true. This is the last member of a side's object, hence no comma after the bracket.
void printJsonRest(const std::vector<RestDrop>& drops, std::FILE* out) {
    std::fprintf(out, "      \"rest\": [");
    for (size_t k = 0; k < drops.size(); ++k) {
        const RestDrop& drop = drops[k];
        std::fprintf(out, "%s\n        {\"at\": %s, \"place\": %.3f, \"rolledOff\": %s, \"seconds\": %.3f}",
                     k == 0 ? "" : ",", drop.atPivot ? "\"pivot\"" : "\"arm\"", static_cast<double>(drop.place),
                     jsonBool(drop.steps >= 0), drop.steps < 0 ? 0.0 : seconds(drop.steps));
    }
    std::fprintf(out, "]\n");
}

void printJsonFlippers(const CheckReport& report, std::FILE* out) {
    std::fprintf(out, "  \"flippers\": {\n");
    for (int side = 0; side < 2; ++side) {
        std::fprintf(out, "    %s: {\n", jsonText(sideName(side)).c_str());
        // Pointers, so the shot lists are not copied. lists and names must keep the same order,
        // since names[l] labels the list and also forms the key of its runs, "cradleInARow" or
        // "aimMapInARow".
        const std::vector<FlipperShot>* lists[2] = {&report.probes.cradle[side], &report.probes.aimMap[side]};
        const char* names[2] = {"cradle", "aimMap"};
        for (int l = 0; l < 2; ++l) {
            std::fprintf(out, "      \"%s\": [", names[l]);
            for (size_t k = 0; k < lists[l]->size(); ++k) {
                const FlipperShot& shot = (*lists[l])[k];
                // The region is written only for a drained shot; otherwise both trailing strings
                // are empty and the object closes after "drained". The temporary strings behind
                // the c_str() calls live until the whole fprintf call is done, so they can be
                // passed directly.
                std::fprintf(out,
                             "%s\n        {\"timing\": %d, \"outcome\": %s, \"inside\": %s, \"through\": %s, "
                             "\"faultStep\": %d, \"highestZ\": %.3f, \"firstMesh\": %s, \"rampRide\": %s, "
                             "\"hitTarget\": %s, \"madeLane\": %s, \"drained\": %s%s%s}",
                             k == 0 ? "" : ",", shot.timing, jsonText(shotOutcomeName(shot.outcome)).c_str(),
                             jsonBool(shot.inside), jsonBool(shot.through), shot.faultStep,
                             static_cast<double>(shot.highestZ), jsonText(meshLabel(report, shot.firstMesh)).c_str(),
                             jsonBool(shot.rampRide), jsonBool(shot.hitTarget), jsonBool(shot.madeLane),
                             jsonBool(shot.drained),
                             shot.drained ? ", \"region\": " : "",
                             shot.drained ? jsonText(regionName(shot.region)).c_str() : "");
            }
            std::fprintf(out,
                         "],\n      \"%sInARow\": {\"rampRide\": %d, \"hitTarget\": %d, \"madeLane\": %d, \"any\": %d},\n",
                         names[l], longestRun(*lists[l], ridesTheRamp), longestRun(*lists[l], hitsTheTarget),
                         longestRun(*lists[l], makesTheLane), longestRun(*lists[l], makesAShot));
        }
        printJsonRest(report.probes.rest[side], out);
        std::fprintf(out, "    }%s\n", side == 0 ? "," : "");
    }
    std::fprintf(out, "  },\n");
}

// The faults' list, without its closing bracket; true when it is empty.
bool printJsonFaults(const CheckReport& report, std::FILE* out) {
    // Lists the balls' faults without a limit. A fault with no mesh gets "-" here, so the key is
    // always present.
    bool first = true;
    for (const BallFault& found : report.tally.faults) {
        const Fault& f = found.fault;
        std::fprintf(out,
                     "%s\n    {\"kind\": %s, \"policy\": %s, \"seed\": %u, \"step\": %d, \"x\": %.4f, \"y\": %.4f, "
                     "\"z\": %.4f, \"mesh\": %s}",
                     first ? "" : ",", jsonText(faultName(f.kind)).c_str(),
                     jsonText(report.policies[static_cast<size_t>(found.policy)]).c_str(), found.seed, f.step,
                     static_cast<double>(f.position.x), static_cast<double>(f.position.y),
                     static_cast<double>(f.position.z), jsonText(meshLabel(report, f.mesh)).c_str());
        first = false;
    }
    return first;
}

}  // namespace

// The pieces share out the commas: each policy's is written here, and the flipper section brings
// its own at its end. That section can therefore be missing without leaving a stray comma before
// faultCount.
void printJsonReport(const CheckReport& report, std::FILE* out) {
    std::fprintf(out,
                 "{\n  \"level\": %s,\n  \"seed\": %u,\n  \"ballsPerPolicy\": %d,\n  \"gamesPerPolicy\": %d,\n"
                 "  \"ballSeconds\": %.0f,\n  \"policies\": [\n",
                 jsonText(report.level).c_str(), report.seed, report.ballsPerPolicy, report.gamesPerPolicy,
                 static_cast<double>(report.ballSeconds));
    for (size_t p = 0; p < report.policies.size(); ++p) {
        printJsonPolicy(report, p, out);
        // The brace closes what printJsonPolicy left open, and the last policy gets no comma,
        // which JSON does not allow before a bracket.
        std::fprintf(out, "}%s\n", p + 1 < report.policies.size() ? "," : "");
    }
    std::fprintf(out, "  ],\n");
    if (report.probed) printJsonFlippers(report, out);
    std::fprintf(out, "  \"faultCount\": %d,\n  \"faults\": [", report.faultCount());
    const bool none = printJsonFaults(report, out);
    // An empty list closes on the same line as "faults": []; otherwise the bracket goes on a line
    // of its own.
    std::fprintf(out, "%s]\n}\n", none ? "" : "\n  ");
}
