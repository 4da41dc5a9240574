#include "tools/tablecheck/BallRun.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "tools/tablecheck/DrainLine.h"
#include "tools/tablecheck/FaultProbe.h"
#include "tools/tablecheck/FlipperReach.h"

namespace {

constexpr float kStillSpeed = 0.01f;  // units/s: a ball slower than this rests
// A ball that drains this soon after a launch without ever coming within a flipper's
// reach went straight from the plunger to the drain: no player could have saved it.
constexpr int kEarlyLossSteps = 3 * TablePlay::kStepsPerSecond;

double milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// How much processor time one step took, as far as the slow-step check needs to know.
// The thread's processor time is a system call, dearer than a quiet step; the wall
// clock is not, and a step takes no more processor time than wall-clock time. So the
// processor time is read at a step's start, and at its end only when the step took
// longer than the limit by the wall clock; with no limit nothing is read.
class StepTimer {
public:
    explicit StepTimer(float limitMs) : limit(limitMs) {}

    void start() {
        if (!(limit > 0)) return;
        processorAtStart = milliseconds(CLOCK_THREAD_CPUTIME_ID);
        wallAtStart = milliseconds(CLOCK_MONOTONIC);
    }
    // Milliseconds: the processor time where it is over the limit, otherwise no more than the limit.
    double took() const {
        if (!(limit > 0)) return 0.0;
        const double wall = milliseconds(CLOCK_MONOTONIC) - wallAtStart;
        return wall > limit ? milliseconds(CLOCK_THREAD_CPUTIME_ID) - processorAtStart : wall;
    }

private:
    double limit;
    double processorAtStart = 0.0;
    double wallAtStart = 0.0;
};

// Keeps the score of the mission's targets, from the hits each step records, and of
// the mission.
class TargetTally {
public:
    TargetTally(const Game& game, BallRecord& record) : mission(game.currentMission()), out(&record) {
        if (mission == nullptr) return;
        out->targetPoints.assign(mission->targets.size(), 0);
        out->targetHits.assign(mission->targets.size(), 0);
    }

    void afterStep(const Game& game, const StepResult& path) {
        if (mission == nullptr) return;
        for (const TargetHit& hit : path.targetHits) {
            out->targetHits[static_cast<size_t>(hit.number - 1)] += 1;
            out->targetPoints[static_cast<size_t>(hit.number - 1)] += hit.points;
        }
        if (game.currentMission() == nullptr) {
            ++out->missions;
            mission = nullptr;
        }
    }

private:
    const Mission* mission;
    BallRecord* out;
};

void traceStep(std::FILE* trace, const BallPlan& plan, int step, const TablePlay& table, const FlipperKeys& keys,
               const StepResult& path) {
    const Ball& ball = table.ball();
    const Vector3& p = ball.position();
    const Vector3& v = ball.velocity();
    std::fprintf(trace, "%s seed %u step %d at %.4f %.4f %.4f velocity %.4f %.4f layer %d flippers %c%c %.2f %.2f\n",
                 policyName(plan.policy), plan.seed, step, static_cast<double>(p.x), static_cast<double>(p.y),
                 static_cast<double>(p.z), static_cast<double>(v.x), static_cast<double>(v.z), ball.layer(),
                 keys.left ? 'L' : '-', keys.right ? 'R' : '-', static_cast<double>(table.world().leftAngle()),
                 static_cast<double>(table.world().rightAngle()));
    for (const Contact& contact : path.contacts) {
        if (!contact.endsPiece) continue;
        const Segment& piece = path.segments[static_cast<size_t>(contact.piece)];
        std::fprintf(trace, "    met %s at %.4f %.4f\n", table.level().meshes[contact.meshIndex]->name().c_str(),
                     static_cast<double>(piece.to.x), static_cast<double>(piece.to.z));
    }
}

// Was the ball within a flipper's swept reach anywhere on this step's path (on the floor)?
bool reachedAFlipper(const TablePlay& table, const StepResult& path) {
    const Ball& ball = table.ball();
    if (ball.layer() != 0) return false;
    const Level& level = table.level();
    const auto within = [&](const Vector3& p) {
        return FlipperReach::withinEither(table.world(), *level.leftFlipper, *level.rightFlipper, p, ball.radius());
    };
    // The ends of the pieces are tried too, because a ball that bounced within the step may have
    // left the flipper's reach by its end.
    for (const Segment& piece : path.segments) {
        if (within(piece.to)) return true;
    }
    return within(ball.position());
}

}  // namespace

BallRecord playBall(TablePlay& table, const CheckPlan& check, const BallPlan& plan, DensityGrid& density) {
    std::FILE* trace = check.trace;
    BallRecord record;
    record.policy = plan.policyIndex;
    record.ball = plan.ball;
    record.seed = plan.seed;
    record.contacts.assign(table.level().meshes.size(), 0);

    table.newBall();
    std::mt19937 random(plan.seed);
    std::uniform_real_distribution<float> launchSpeed(check.launchLow, check.launchHigh);
    Policy policy(plan.policy, table.level(), table.world().tableNormal(), random);
    FaultProbe probe(table, check.slowStepMs);
    StepTimer timer(check.slowStepMs);
    TargetTally tally(table.game(), record);
    DrainLine drainLine(table.level());
    const int stepLimit = static_cast<int>(check.ballSeconds * TablePlay::kStepsPerSecond);

    int firstLaunch = -1;
    int lastLaunch = -1;
    bool reachedSinceLaunch = false;
    bool laneBefore = false;
    record.ending = Ending::timedOut;
    int step = 0;
    for (; step - std::max(firstLaunch, 0) < stepLimit; ++step) {
        const FlipperKeys keys = policy.next(table.world());
        probe.before();
        const int layerBefore = table.ball().layer();
        const Vector3 from = table.ball().position();
        timer.start();
        const StepResult& path = table.step(keys);
        const double took = timer.took();

        for (const Contact& contact : path.contacts) {
            if (contact.endsPiece) ++record.contacts[contact.meshIndex];
        }
        if (!reachedSinceLaunch) reachedSinceLaunch = reachedAFlipper(table, path);
        tally.afterStep(table.game(), path);
        if (table.drained()) {
            record.ending = Ending::drained;
            record.drainPoint = drainLine.lastCrossing(from);
            record.lostEarly = lastLaunch >= 0 && step - lastLaunch <= kEarlyLossSteps && !reachedSinceLaunch;
            break;
        }
        if (trace != nullptr) traceStep(trace, plan, step, table, keys, path);
        const Vector3& p = table.ball().position();
        if (probe.after(path, took, step)) {
            record.ending =
                std::isfinite(p.x) && std::isfinite(p.z) && probe.faults().back().kind == FaultKind::noProgress
                    ? Ending::stuck
                    : Ending::broken;
            break;
        }
        if (firstLaunch >= 0) density.add(p);
        const int layer = table.ball().layer();
        if (layerBefore == 0 && layer == 1) ++record.layerOneEntries;
        if (table.endedRampRide()) ++record.rampRides;
        if (table.madeBumperLane() && !laneBefore) ++record.laneShots;  // one shot may take two steps
        laneBefore = table.madeBumperLane();
        drainLine.follow(from, p);
        if (table.touchedLauncher() && length(table.ball().velocity()) < kStillSpeed) {
            record.launchSpeed = launchSpeed(random);
            table.game().launch(record.launchSpeed);
            if (firstLaunch < 0) firstLaunch = step;
            lastLaunch = step;
            reachedSinceLaunch = false;
        }
    }
    record.lifeSteps = firstLaunch < 0 ? 0 : step - firstLaunch;
    if (record.ending == Ending::drained) record.region = drainLine.regionOf(record.drainPoint);
    record.points = table.game().player().score();
    record.faults = probe.faults();
    return record;
}
