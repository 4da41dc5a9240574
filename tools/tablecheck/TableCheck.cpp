#include "tools/tablecheck/TableCheck.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "game/Mission.h"
#include "platform/DebugChannel.h"
#include "table/LevelReader.h"
#include "tools/tablecheck/BallRun.h"
#include "tools/tablecheck/GameRun.h"
#include "tools/tablecheck/TablePlay.h"

namespace {

// Balls take the policies in turn, so the long balls of one policy are spread over the run.
BallPlan planFor(const CheckPlan& check, int job) {
    const int policies = static_cast<int>(check.policies.size());
    BallPlan plan;
    plan.policyIndex = job % policies;
    plan.policy = check.policies[static_cast<size_t>(plan.policyIndex)];
    plan.ball = job / policies;
    plan.seed = check.seed + static_cast<std::uint32_t>(plan.ball);
    return plan;
}

// Extended games take the policies and the seeds in turn as the balls do.
GamePlan gamePlanFor(const CheckPlan& check, int job) {
    const BallPlan turn = planFor(check, job);
    return {turn.policyIndex, turn.policy, turn.ball, turn.seed};
}

// The plays of a check, its extended games (the longest, so first) and its balls,
// handed out one at a time to the threads that play them.
class PlayQueue {
public:
    PlayQueue(const CheckPlan& plan, CheckReport& into)
        : check(plan),
          report(into),
          games(plan.gamesPerPolicy * static_cast<int>(plan.policies.size())),
          total(games + plan.ballsPerPolicy * static_cast<int>(plan.policies.size())) {
        if (!plan.keepRecords) return;
        report.games.resize(static_cast<size_t>(games));
        report.records.resize(static_cast<size_t>(total - games));
    }

    // One thread's share: a table of its own, and the next play until none is left,
    // added to the thread's own tally; a kept record lands in its place in the report
    // (policy by policy, in the order of the seeds). False when the table does not load
    // on this thread.
    bool play(DensityGrid& seen, ReportTally& tally) {
        TablePlay table;
        if (!table.load(check.levelFile.c_str())) return false;
        seen = DensityGrid(table.tableBox());
        for (int job = next++; job < total; job = next++) {
            if (job < games) {
                const GamePlan plan = gamePlanFor(check, job);
                GameRecord record = playExtendedGame(table, check, plan);
                tally.add(record);
                const size_t place = static_cast<size_t>(plan.policyIndex * check.gamesPerPolicy + plan.game);
                if (check.keepRecords) report.games[place] = std::move(record);
            } else {
                const BallPlan plan = planFor(check, job - games);
                BallRecord record = playBall(table, check, plan, seen);
                tally.add(record);
                const size_t place = static_cast<size_t>(plan.policyIndex * check.ballsPerPolicy + plan.ball);
                if (check.keepRecords) report.records[place] = std::move(record);
            }
            tellProgress();
        }
        return true;
    }

private:
    void tellProgress() {
        const int done = ++finished;
        if (!check.progress) return;
        const std::lock_guard<std::mutex> one(progressCalls);
        check.progress(done, total);
    }

    const CheckPlan& check;
    CheckReport& report;
    const int games;
    const int total;
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    std::mutex progressCalls;
};

// Plays every game and ball; the threads' tallies and counts of where the balls went
// add up in the report.
bool playAllBalls(const CheckPlan& check, CheckReport& report) {
    PlayQueue queue(check, report);
    const int threads = threadsFor(check);
    std::vector<DensityGrid> seen(static_cast<size_t>(threads));
    std::vector<ReportTally> tallies(static_cast<size_t>(threads), report.tally);
    std::vector<char> loaded(static_cast<size_t>(threads), 0);
    std::vector<std::thread> players;
    for (int k = 0; k < threads; ++k) {
        players.emplace_back([&queue, &seen, &tallies, &loaded, k] { loaded[k] = queue.play(seen[k], tallies[k]) ? 1 : 0; });
    }
    for (std::thread& player : players) player.join();
    for (int k = 0; k < threads; ++k) {
        if (loaded[k] == 0) return false;
        for (size_t cell = 0; cell < report.density.counts.size(); ++cell) report.density.counts[cell] += seen[k].counts[cell];
        report.tally.merge(tallies[k]);
    }
    return true;
}

// The game's own reason why the level does not load, read here before any table loads
// it: the loader ends the process on some of them (no flipper, launcher or drain),
// with its line on a debug channel that the table captures. Empty when it reads, or
// when it cannot be opened (the table's load says so).
std::string readingProblem(const std::string& levelFile) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(levelFile.c_str(), "r"), std::fclose);
    if (file == nullptr) return {};
    const DebugCapture progress;  // the loader's line for each mesh
    const LevelReadResult read = readLevel(file.get());
    return read.verdict == LevelVerdict::Ok ? std::string() : read.message;
}

// The loader's lines, as one.
std::string oneLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    for (char& c : text) c = c == '\n' ? ' ' : c;
    return text;
}

}  // namespace

int threadsFor(const CheckPlan& check) {
    if (check.trace != nullptr) return 1;  // one stream of steps
    if (check.threads > 0) return check.threads;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool checkTable(const CheckPlan& check, CheckReport& report, std::string& error) {
    report = CheckReport();
    // Loaded here first: the height map is made (and saved beside the level) before the
    // threads read it, a level that does not load is found before any ball, and this
    // table, which plays no ball, probes the flippers afterwards.
    const std::string problem = readingProblem(check.levelFile);
    TablePlay table;
    if (!problem.empty() || !table.load(check.levelFile.c_str())) {
        const std::string reason = oneLine(problem.empty() ? table.debugText() : problem);
        error = check.levelFile + " does not load as a table with both flippers, the orientation mesh and a launcher" +
                (reason.empty() ? "" : " (" + reason + ")");
        return false;
    }
    report.level = check.levelFile;
    report.seed = check.seed;
    report.ballsPerPolicy = check.ballsPerPolicy;
    report.gamesPerPolicy = check.gamesPerPolicy;
    report.ballSeconds = check.ballSeconds;
    for (PolicyKind kind : check.policies) report.policies.push_back(policyName(kind));
    for (const auto& mesh : table.level().meshes) report.meshNames.push_back(mesh->name());
    const std::unique_ptr<Mission> mission = makeTableMission();
    for (const Target& target : mission->targets) report.targetValues.push_back(target.points);
    report.density = DensityGrid(table.tableBox());
    report.tally = ReportTally(check.policies.size(), PictureFrame(table.tableBox()));

    if (!playAllBalls(check, report)) {
        error = check.levelFile + " did not load again on a thread of the check";
        return false;
    }
    if (check.flipperProbes) {
        report.probes = probeFlippers(table, check.inlane.value_or(defaultInlane(table.level())));
        report.probed = true;
    }
    table.newBall();  // the flippers drawn at rest
    report.drawing = drawingOf(table.level(), table.tableBox());
    return true;
}
