// tablecheck: plays thousands of seeded balls through the game's own physics and rules
// on any level file, with no window, and reports what they did and every fault found.
//
//     tablecheck [options] LEVEL_FILE      (tablecheck --help lists the options)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/Mission.h"
#include "platform/StandardError.h"
#include "tools/tablecheck/BallRun.h"
#include "tools/tablecheck/CheckOptions.h"
#include "tools/tablecheck/CheckReport.h"
#include "tools/tablecheck/TablePicture.h"
#include "tools/tablecheck/WorkerPool.h"

namespace {

constexpr int kExitFaults = 1;
constexpr int kExitUsage = 2;

int fail(const std::string& message) {
    printStandardError("tablecheck: %s\n", message.c_str());
    return kExitUsage;
}

// A worker's start: its own copy of the level.
int loadInWorker(const std::string& levelFile, TablePlay& table) {
    if (!table.load(levelFile.c_str())) {
        printStandardError("%stablecheck: %s does not load as a table with both flippers, the orientation mesh and a launcher\n",
            table.debugText().c_str(), levelFile.c_str());
        return kExitUsage;
    }
    return 0;
}

// Loads the level once in a process of its own, so that its height map is made (and
// saved beside it) before the workers start and a level that does not load is found early.
bool prepare(const std::string& levelFile, std::string& error) {
    return runWorkers(
        1, 0,
        [&levelFile](WorkerChannel&) {
            TablePlay table;
            const int status = loadInWorker(levelFile, table);
            if (status == 0) table.newBall();  // binds the level: the height map
            return status;
        },
        [](const std::string&) {}, error);
}

// Jobs take the policies in turn, so the long balls of one policy are spread over the run.
BallPlan planFor(const CheckOptions& options, int job) {
    const int policies = static_cast<int>(options.policies.size());
    BallPlan plan;
    plan.policyIndex = job % policies;
    plan.policy = options.policies[static_cast<size_t>(plan.policyIndex)];
    plan.ball = job / policies;
    plan.seed = options.seed + static_cast<std::uint32_t>(plan.ball);
    return plan;
}

std::string densityLine(const DensityGrid& density) {
    std::string line = "density " + std::to_string(density.counts.size());
    for (std::int64_t count : density.counts) line += " " + std::to_string(count);
    return line;
}

// Adds a worker's counts (every worker's grid is the same size).
void addDensity(const std::string& line, DensityGrid& density) {
    std::istringstream in(line.substr(8));
    size_t count = 0;
    in >> count;
    if (density.counts.empty()) density.counts.assign(count, 0);
    for (size_t k = 0; k < count && k < density.counts.size(); ++k) {
        std::int64_t value = 0;
        in >> value;
        density.counts[k] += value;
    }
}

class ProgressBar {
public:
    explicit ProgressBar(int total) : jobs(total), shown(isatty(STDERR_FILENO) != 0 && total > 0) {}
    void advance() {
        ++done;
        if (!shown || (done % 50 != 0 && done != jobs)) return;
        constexpr int kWidth = 40;
        const int filled = done * kWidth / jobs;
        printStandardError("\r[%s%s] %d/%d balls", std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), done, jobs);
        if (done == jobs) writeStandardError("\n");
    }

private:
    int jobs;
    int done = 0;
    bool shown;
};

// A worker: plays the jobs it takes and sends one line per ball, then its density.
int playJobs(WorkerChannel& channel, const CheckOptions& options, const std::string& levelFile) {
    TablePlay table;
    const int status = loadInWorker(levelFile, table);
    if (status != 0) return status;
    DensityGrid seen(table.tableBox());
    std::FILE* trace = options.trace ? stdout : nullptr;
    for (int job = channel.nextJob(); job >= 0; job = channel.nextJob()) {
        channel.send(recordLine(playBall(table, options, planFor(options, job), seen, trace)));
    }
    channel.send(densityLine(seen));
    // The worker ends without running the exit handlers that would flush standard output.
    if (trace != nullptr) std::fflush(trace);
    return 0;
}

// Plays every ball on the workers; the records land in the report in plan order.
bool playAllBalls(const CheckOptions& options, const std::string& levelFile, int workers, CheckReport& report,
                  DensityGrid& density, std::string& error) {
    const int jobs = options.ballsPerPolicy * static_cast<int>(options.policies.size());
    report.records.resize(static_cast<size_t>(jobs));
    std::vector<bool> received(static_cast<size_t>(jobs), false);
    ProgressBar progress(jobs);
    const bool played = runWorkers(
        workers, jobs, [&](WorkerChannel& channel) { return playJobs(channel, options, levelFile); },
        [&](const std::string& line) {
            if (line.rfind("density ", 0) == 0) {
                addDensity(line, density);
                return;
            }
            BallRecord record;
            if (!readRecordLine(line, record)) return;
            if (record.policy >= static_cast<int>(options.policies.size()) || record.ball >= options.ballsPerPolicy) {
                return;
            }
            // The report keeps them policy by policy.
            const int place = record.policy * options.ballsPerPolicy + record.ball;
            report.records[static_cast<size_t>(place)] = std::move(record);
            received[static_cast<size_t>(place)] = true;
            progress.advance();
        },
        error);
    if (!played) return false;
    for (bool got : received) {
        if (got) continue;
        error = "a worker's report is incomplete";
        return false;
    }
    return true;
}

// The table's names, the flipper probes, the report and the picture, in this process.
int finish(const CheckOptions& options, const std::string& levelFile, CheckReport& report, const DensityGrid& density) {
    TablePlay table;
    if (loadInWorker(levelFile, table) != 0) return kExitUsage;
    for (const auto& mesh : table.level().meshes) report.meshNames.push_back(mesh->name());
    const std::unique_ptr<Mission> mission = makeTableMission();
    for (const Target& target : mission->targets) report.targetValues.push_back(target.points);
    if (options.flipperProbes) {
        const Vector3 inlane =
            options.inlaneGiven ? Vector3{options.inlaneX, 0.0f, options.inlaneZ} : defaultInlane(table.level());
        report.probes = probeFlippers(table, inlane);
        report.probed = true;
    }

    if (options.json) {
        printJsonReport(report, stdout);
    } else {
        printTextReport(report, options.faultsShown, stdout);
    }
    std::fflush(stdout);
    if (!options.picture.empty()) {
        table.newBall();  // the flippers drawn at rest
        DensityGrid grid(table.tableBox());
        if (grid.counts.size() == density.counts.size()) grid.counts = density.counts;
        std::string error;
        if (!writeTablePicture(options.picture, table, report, grid, error)) return fail(error);
    }
    return report.faultCount() > 0 ? kExitFaults : 0;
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

    // The level's height map is read from, or made in, its own folder.
    const std::string& levelFile = options.levelFile;
    if (!std::filesystem::is_regular_file(levelFile)) return fail(levelFile + " is not a file");
    if (!prepare(levelFile, error)) return kExitUsage;

    int workers = options.workers > 0 ? options.workers : static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    if (options.trace || workers < 1) workers = 1;  // one stream of steps
    CheckReport report;
    report.level = options.levelFile;
    report.seed = options.seed;
    report.ballsPerPolicy = options.ballsPerPolicy;
    report.ballSeconds = options.ballSeconds;
    for (PolicyKind kind : options.policies) report.policies.push_back(policyName(kind));
    DensityGrid density;

    const auto started = std::chrono::steady_clock::now();
    if (!playAllBalls(options, levelFile, workers, report, density, error)) return fail(error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int status = finish(options, levelFile, report, density);
    const double balls = static_cast<double>(report.records.size());
    if (balls > 0 && seconds > 0) {
        printStandardError("tablecheck: %.0f balls in %.1f s on %d workers: %.0f balls/s, %.1f balls/s per worker\n",
                     balls, seconds, workers, balls / seconds, balls / seconds / workers);
    }
    return status;
}
