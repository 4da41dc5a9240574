/*
 * Replays a recording on a freshly loaded table and judges it by the hash of the final state. The
 * steps build on one another: the file is opened, the level loaded, the table identified from its
 * loaded height grid, and only then can playback begin. After that each recorded frame is followed
 * by one table step until the frames run out. Refusals go to standard error and the verdict to
 * standard output.
 */
#include "tools/tablecheck/ReplayCheck.h"

#include <cinttypes>

#include "game/LiveTable.h"
#include "game/ReplayPlayback.h"
#include "platform/StandardError.h"

namespace {
// Returns the refused status so that a caller can report and leave in a single statement.
int refuse(const std::string& replayFile, const std::string& problem) {
    printStandardError("tablecheck: replay %s refused: %s\n", replayFile.c_str(), problem.c_str());
    return kReplayRefused;
}

// A dash keeps the column of a control that is off, so the seven key flags always line up: left
// flipper and nudge right alone read L-Z----.
char flag(bool on, char shown) { return on ? shown : '-'; }

// One step: the recorded calls, then where the ball went and what it met.
void traceStep(std::FILE* trace, std::uint32_t frame, const ReplayControls& calls, const LiveTable& table,
               const StepResult& path) {
    const Ball& ball = table.ball();
    const Vector3& p = ball.position();
    const Vector3& v = ball.velocity();
    // A launch of 0.00 stands for a step without a launch, since the recorded power is printed
    // only when launched is set.
    std::fprintf(trace,
                 "replay step %" PRIu32 " keys %c%c%c%c%c%c%c launch %.2f at %.4f %.4f %.4f velocity %.4f %.4f "
                 "layer %d flippers %.2f %.2f score %" PRId32 " balls %" PRId32 "\n",
                 frame, flag(calls.leftFlipper, 'L'), flag(calls.rightFlipper, 'R'), flag(calls.nudgeRight, 'Z'),
                 flag(calls.nudgeLeft, '/'), flag(calls.newGame, 'N'), flag(calls.newExtendedGame, 'E'),
                 flag(calls.tiltBegan, 'T'), calls.launched ? static_cast<double>(calls.launchPower) : 0.0,
                 static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z), static_cast<double>(v.x),
                 static_cast<double>(v.z), ball.layer(), static_cast<double>(table.world().leftAngle()),
                 static_cast<double>(table.world().rightAngle()), table.game().player().score(),
                 table.game().player().ballsLeft());
    for (const Segment& segment : path.segments) {
        // A negative index means the segment has no mesh to name, and it would be out of range for
        // the level's mesh list.
        if (segment.meshIndex < 0) continue;
        std::fprintf(trace, "    met %s at %.4f %.4f\n", table.level().meshes[segment.meshIndex]->name().c_str(),
                     static_cast<double>(segment.to.x), static_cast<double>(segment.to.z));
    }
}
}  // namespace

int checkReplay(const std::string& replayFile, const std::string& levelFile, std::FILE* trace) {
    ReplayReader replay;
    std::string problem;
    if (!replay.openFile(replayFile.c_str(), problem)) return refuse(replayFile, problem);
    LiveTable table;
    if (!table.load(levelFile)) {
        printStandardError("%stablecheck: %s does not load as a table\n", table.debugText().c_str(), levelFile.c_str());
        return kReplayRefused;
    }
    TableIdentity identity;
    // Needs the loaded world, because the height grid is part of what identifies the table.
    if (!identifyTable(levelFile.c_str(), table.world().heightGrid(), identity, problem)) {
        return refuse(replayFile, problem);
    }
    ReplayPlayback playback;
    // The reader is moved into the playback here, so replay must not be used afterwards.
    if (!playback.begin(std::move(replay), identity, table.level(), table.game(), problem)) {
        return refuse(replayFile, problem);
    }
    // playFrame comes before the step, so the traced position is the one after that frame's
    // controls and step.
    while (playback.playFrame()) {
        const StepResult& path = table.step();
        if (trace != nullptr) traceStep(trace, playback.framesPlayed(), playback.frame().controls, table, path);
    }
    const Player& player = table.game().player();
    const ReplayEnd& recorded = playback.recordedEnd();
    const std::uint64_t hash = playback.stateHashNow();
    std::printf("replay %s: score %" PRId32 ", balls %" PRId32 ", frames %" PRIu32 "; ", replayFile.c_str(),
                player.score(), player.ballsLeft(), playback.framesPlayed());
    // The hash alone decides the status; an equal score and ball count with another hash still
    // counts as differing.
    if (hash == recorded.stateHash) {
        std::printf("the state hash %016" PRIx64 " matches the recorded one\n", hash);
        return kReplayMatched;
    }
    std::printf("the state hash %016" PRIx64 " differs from the recorded %016" PRIx64 " (score %" PRId32
                ", balls %" PRId32 " then)\n",
                hash, recorded.stateHash, recorded.score, recorded.ballsLeft);
    return kReplayDiffers;
}
