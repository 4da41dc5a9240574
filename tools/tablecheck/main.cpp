// tablecheck: plays thousands of seeded balls through the game's own physics and rules
// on any level file, with no window, and reports what they did and every fault found.
// The work is the library's (TableCheck.h); this is its command line.
//
//     tablecheck [options] LEVEL_FILE      (tablecheck --help lists the options)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/StandardError.h"
#include "tools/tablecheck/CheckOptions.h"
#include "tools/tablecheck/ReplayCheck.h"
#include "tools/tablecheck/TableCheck.h"
#include "tools/tablecheck/TablePicture.h"

namespace {

constexpr int kExitFaults = 1;
constexpr int kExitUsage = 2;

int fail(const std::string& message) {
    printStandardError("tablecheck: %s\n", message.c_str());
    return kExitUsage;
}

// A bar on standard error while the balls play, where that is a terminal.
void showProgress(int done, int total) {
    constexpr int kWidth = 40;
    if (done % 50 != 0 && done != total) return;
    const int filled = done * kWidth / total;
    printStandardError("\r[%s%s] %d/%d games and balls", std::string(static_cast<size_t>(filled), '#').c_str(),
                       std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), done, total);
    if (done == total) writeStandardError("\n");
}

}  // namespace

int main(int argc, char** argv) {
    CheckOptions options;
    std::string error;
    bool helpAsked = false;
    if (!parseCheckOptions(argc, argv, options, error, helpAsked)) {
        if (!helpAsked) return fail(error);
        std::fputs(checkUsage(), stdout);
        return 0;
    }
    CheckPlan& plan = options.plan;
    if (!options.replayFile.empty()) return checkReplay(options.replayFile, plan.levelFile, options.trace ? stdout : nullptr);
    if (options.trace) plan.trace = stdout;
    if (isatty(STDERR_FILENO) != 0) plan.progress = showProgress;
    plan.keepRecords = false;  // the report's tally is all it prints and draws

    // Refused now rather than after every ball has played.
    if (!options.picture.empty() && !pictureCanBeWritten(options.picture, error)) return fail(error);
    CheckReport report;
    const auto started = std::chrono::steady_clock::now();
    if (!checkTable(plan, report, error)) return fail(error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (options.json) {
        printJsonReport(report, stdout);
    } else {
        printTextReport(report, options.faultsShown, stdout);
    }
    std::fflush(stdout);
    if (!options.picture.empty() && !writeTablePicture(options.picture, report, error)) return fail(error);
    const double balls = static_cast<double>(report.tally.ballCount);
    const int threads = threadsFor(plan);
    if (report.tally.gameCount > 0) {
        // The games' balls are longer than single ones: a rate of both would say little.
        printStandardError("tablecheck: %.0f balls and %lld extended games in %.1f s on %d threads\n", balls,
                           report.tally.gameCount, seconds, threads);
    } else if (balls > 0 && seconds > 0) {
        printStandardError("tablecheck: %.0f balls in %.1f s on %d threads: %.0f balls/s, %.1f balls/s per thread\n",
                           balls, seconds, threads, balls / seconds, balls / seconds / threads);
    }
    return report.faultCount() > 0 ? kExitFaults : 0;
}
