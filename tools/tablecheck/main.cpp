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
#include "tools/tablecheck/BallRun.h"
#include "tools/tablecheck/CheckOptions.h"
#include "tools/tablecheck/CheckReport.h"
#include "tools/tablecheck/OffscreenContext.h"
#include "tools/tablecheck/TablePicture.h"
#include "tools/tablecheck/WorkerPool.h"

namespace {

constexpr int kExitFaults = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoContext = 3;

int fail(const std::string& message) {
    std::fprintf(stderr, "tablecheck: %s\n", message.c_str());
    return kExitUsage;
}

// A worker's start: its own context and its own copy of the level.
int loadInWorker(const std::string& levelFile, OffscreenContext& context, TablePlay& table) {
    if (!context.isCurrent()) {
        std::fprintf(stderr, "tablecheck: no off-screen GL context\n");
        return kExitNoContext;
    }
    if (!table.load(levelFile.c_str())) {
        std::fprintf(stderr, "%stablecheck: %s does not load as a table with both flippers, the orientation mesh and a launcher\n",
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
            OffscreenContext context;
            TablePlay table;
            const int status = loadInWorker(levelFile, context, table);
            if (status == 0) table.newBall();  // binds the level: the height map
            return status;
        },
        [](const std::string&) {}, error);
}

BallPlan planFor(const CheckOptions& options, int job) {
    BallPlan plan;
    plan.policyIndex = job / options.ballsPerPolicy;
    plan.policy = options.policies[static_cast<size_t>(plan.policyIndex)];
    plan.ball = job % options.ballsPerPolicy;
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
        std::fprintf(stderr, "\r[%s%s] %d/%d balls", std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), done, jobs);
        if (done == jobs) std::fputc('\n', stderr);
    }

private:
    int jobs;
    int done = 0;
    bool shown;
};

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

    // The game reads the level's textures and height map from the working directory.
    const std::filesystem::path level = std::filesystem::absolute(options.levelFile);
    if (!std::filesystem::is_regular_file(level)) return fail(options.levelFile + " is not a file");
    if (!options.picture.empty()) options.picture = std::filesystem::absolute(options.picture).string();
    if (chdir(level.parent_path().c_str()) != 0) return fail("cannot enter " + level.parent_path().string());
    const std::string levelFile = level.filename().string();

    if (!prepare(levelFile, error)) return kExitUsage;

    int workers = options.workers > 0 ? options.workers : static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    if (options.trace || workers < 1) workers = 1;  // one stream of steps
    const int jobs = options.ballsPerPolicy * static_cast<int>(options.policies.size());

    CheckReport report;
    report.level = options.levelFile;
    report.seed = options.seed;
    report.ballsPerPolicy = options.ballsPerPolicy;
    for (PolicyKind kind : options.policies) report.policies.push_back(policyName(kind));
    report.records.resize(static_cast<size_t>(jobs));
    std::vector<bool> received(static_cast<size_t>(jobs), false);
    DensityGrid density;
    ProgressBar progress(jobs);

    const auto started = std::chrono::steady_clock::now();
    const bool played = runWorkers(
        workers, jobs,
        [&](WorkerChannel& channel) {
            OffscreenContext context;
            TablePlay table;
            const int status = loadInWorker(levelFile, context, table);
            if (status != 0) return status;
            DensityGrid seen(table.tableBox());
            for (int job = channel.nextJob(); job >= 0; job = channel.nextJob()) {
                channel.send(recordLine(playBall(table, options, planFor(options, job), seen, options.trace ? stdout : nullptr)));
            }
            channel.send(densityLine(seen));
            return 0;
        },
        [&](const std::string& line) {
            if (line.rfind("density ", 0) == 0) {
                addDensity(line, density);
                return;
            }
            BallRecord record;
            if (!readRecordLine(line, record)) return;
            const int job = record.policy * options.ballsPerPolicy + record.ball;
            if (job < 0 || job >= jobs) return;
            report.records[static_cast<size_t>(job)] = std::move(record);
            received[static_cast<size_t>(job)] = true;
            progress.advance();
        },
        error);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!played) return fail(error);
    for (bool got : received) {
        if (!got) return fail("a worker's report is incomplete");
    }

    // The workers are done: this process may have its own context now.
    OffscreenContext context;
    TablePlay table;
    if (loadInWorker(levelFile, context, table) != 0) return kExitUsage;
    for (const auto& mesh : table.level().meshes) report.meshNames.push_back(mesh->name());
    const std::unique_ptr<Mission> mission = makeTableMission();
    for (const Target& target : mission->targets) report.targetValues.push_back(target.points);
    if (options.flipperProbes) {
        const Vector3 inlane = options.inlaneGiven ? Vector3{options.inlaneX, 0.0f, options.inlaneZ} : defaultInlane(table.level());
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
        DensityGrid grid(table.tableBox());
        if (grid.counts.size() == density.counts.size()) grid.counts = density.counts;
        if (!writeTablePicture(options.picture, table, report, grid, error)) return fail(error);
    }
    std::fprintf(stderr, "tablecheck: %d balls in %.1f s on %d workers: %.0f balls/s, %.1f balls/s per worker\n", jobs,
                 elapsed, workers, jobs / elapsed, jobs / elapsed / workers);
    return report.faultCount() > 0 ? kExitFaults : 0;
}
