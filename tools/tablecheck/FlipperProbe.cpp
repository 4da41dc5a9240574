#include "tools/tablecheck/FlipperProbe.h"

#include <cmath>

#include "tools/tablecheck/ArmPlace.h"
#include "tools/tablecheck/DrainLine.h"

namespace {

constexpr int kSecond = TablePlay::kStepsPerSecond;
constexpr int kReleaseTimings = 12;                        // the cradle's key is released for 1 to 12 steps
constexpr int kPressTimings = 60;                          // the aim map's key is pressed 0 to 59 steps after the drop
constexpr int kShotSteps = 3 * kSecond;                    // a shot is followed this long ...
constexpr int kLongestShotSteps = 8 * kSecond;             // ... or while on the ramp, up to this long
constexpr int kHoldSteps = 8;                              // an aim-map press holds the key this long
constexpr float kInsideDepth = 0.02f;                      // deeper than this into the bar is inside it
constexpr float kStrikeGain = 2.0f;                        // units/s a strike adds at the least in one step
constexpr float kSettled = 0.05f;                          // units a cradled ball may still tremble by
constexpr float kCradleDropAlong = 0.6f;                   // the ball is dropped onto the raised arm here ...
constexpr float kCradleDropOut = 0.4f;                     // ... this far off it
constexpr float kOffTheArmAlong = 1.2f;                    // beyond the tip by this much of the arm, it has rolled off
constexpr float kUnderTheArm = 0.5f;                       // units below the arm, likewise
const Vector3 kDefaultInlaneOffset{-1.48f, 0.0f, -2.77f};  // from the left pivot
// The rest test: a ball let go this far up the table from the lowered pivot, at these
// places across it (towards the table's middle), or this far off the lowered arm at
// these places along it, is clear of where it was let go within 2 s of landing on it.
constexpr float kRestAbovePivot = 0.4f;
constexpr float kRestAcrossPivot[] = {-0.1f, -0.05f, 0.0f, 0.05f, 0.15f};
constexpr float kRestOffTheArm = 0.6f;
constexpr float kRestAlongArm[] = {0.25f, 0.5f, 0.75f};
constexpr int kRestSteps = 2 * kSecond + kSecond / 3;  // it lands within a third of a second
constexpr float kClearOfRest = 1.0f;                   // units from where it was let go

enum Side { kLeft = 0, kRight = 1 };

const FlipperMesh& flipperOf(const TablePlay& table, int side) {
    return side == kLeft ? *table.level().leftFlipper : *table.level().rightFlipper;
}

FlipperKeys keysFor(int side, bool held) { return {held && side == kLeft, held && side == kRight}; }

void putBall(TablePlay& table, const Vector3& p) {
    table.world().setBallLayer(0);
    table.world().placeBall(p);
    table.world().setBallVelocity({});
}

// Holds the flipper up and lets a ball dropped onto the raised arm settle in the crook.
bool cradle(TablePlay& table, int side) {
    table.newBall();
    for (int k = 0; k < 3; ++k) table.step(keysFor(side, true));
    const Vector3 drop = besideArm(flipperOf(table, side), side == kLeft, kCradleDropAlong, kCradleDropOut);
    putBall(table, drop);
    Vector3 settledAt = drop;
    int settledSteps = 0;
    for (int k = 0; k < 5 * kSecond; ++k) {
        table.step(keysFor(side, true));
        const Vector3& p = table.ball().position();
        settledSteps = length(p - settledAt) < kSettled ? settledSteps + 1 : 0;
        if (settledSteps == 0) settledAt = p;
        if (settledSteps > kSecond / 2) return true;
    }
    return false;
}

// Follows one shot: `held(k)` says whether the key is down in step k.
template <typename Held>
FlipperShot followShot(TablePlay& table, int side, int timing, Held held) {
    const FlipperMesh& flipper = flipperOf(table, side);
    FlipperShot shot;
    shot.timing = timing;
    shot.outcome = ShotOutcome::cradledAgain;
    shot.highestZ = table.ball().position().z;
    bool leftTheArm = false;
    DrainLine drainLine(table.level());
    for (int k = 0; k < kLongestShotSteps && (k < kShotSteps || table.ball().layer() == 1); ++k) {
        const ArmLine armBefore = armLineOf(flipper, side == kLeft);
        const Vector3 start = table.ball().position();
        const float speedBefore = length(table.ball().velocity());
        const StepResult& path = table.step(keysFor(side, held(k)));
        if (table.drained()) {
            shot.drained = true;
            shot.region = drainLine.regionOf(drainLine.lastCrossing(start));
            if (!leftTheArm) shot.outcome = ShotOutcome::rolledOff;
            return shot;
        }
        const Vector3& p = table.ball().position();
        drainLine.follow(start, p);
        const ArmPlace now = placeOnArm(flipper, side == kLeft, p);
        const bool inside = table.ball().radius() - flipper.distanceWithin(p, table.ball().radius()) > kInsideDepth;
        const bool through = wentThroughArm(armBefore, armLineOf(flipper, side == kLeft), start, path);
        if ((inside || through) && shot.faultStep < 0) shot.faultStep = k;
        shot.inside = shot.inside || inside;
        shot.through = shot.through || through;
        shot.highestZ = std::min(shot.highestZ, p.z);
        shot.rampRide = shot.rampRide || table.endedRampRide();
        shot.hitTarget = shot.hitTarget || table.hitTarget();
        shot.madeLane = shot.madeLane || table.madeBumperLane();
        if (leftTheArm && shot.firstMesh < 0) {
            for (const Contact& contact : path.contacts) {
                if (contact.endsPiece && contact.meshIndex != flipper.index() && shot.firstMesh < 0) {
                    shot.firstMesh = contact.meshIndex;
                }
            }
        }
        if (leftTheArm) continue;
        if (length(table.ball().velocity()) > speedBefore + kStrikeGain) {
            shot.outcome = ShotOutcome::struck;
            leftTheArm = true;
        } else if (now.along > kOffTheArmAlong || now.across < -kUnderTheArm) {
            shot.outcome = ShotOutcome::rolledOff;
            leftTheArm = true;
        }
    }
    return shot;
}

std::vector<FlipperShot> cradleTest(TablePlay& table, int side) {
    std::vector<FlipperShot> shots;
    for (int release = 1; release <= kReleaseTimings; ++release) {
        if (!cradle(table, side)) {
            FlipperShot none;
            none.timing = release;
            none.outcome = ShotOutcome::notCradled;
            shots.push_back(none);
            continue;
        }
        shots.push_back(followShot(table, side, release, [release](int k) { return k >= release; }));
    }
    return shots;
}

// A new ball, let go at rest at start with the flippers lowered.
void letGoAt(TablePlay& table, const Vector3& start) {
    table.newBall();
    for (int k = 0; k < 3; ++k) table.step({});  // the flippers at rest, the ball on the plate
    putBall(table, start);
}

std::vector<FlipperShot> aimMap(TablePlay& table, int side, const Vector3& start) {
    std::vector<FlipperShot> shots;
    for (int press = 0; press < kPressTimings; ++press) {
        letGoAt(table, start);
        shots.push_back(
            followShot(table, side, press, [press](int k) { return k >= press && k < press + kHoldSteps; }));
    }
    return shots;
}

// Lets a ball go at rest there and counts the steps until it is clear of the place.
int stepsToRollOff(TablePlay& table, const Vector3& start) {
    letGoAt(table, start);
    for (int k = 0; k < kRestSteps; ++k) {
        table.step({});
        const Vector3& p = table.ball().position();
        if (table.drained() || std::hypot(p.x - start.x, p.z - start.z) > kClearOfRest) return k + 1;
    }
    return -1;
}

std::vector<RestDrop> restTest(TablePlay& table, int side) {
    const FlipperMesh& flipper = flipperOf(table, side);
    const float towardsMiddle = side == kLeft ? 1.0f : -1.0f;
    std::vector<RestDrop> drops;
    for (float across : kRestAcrossPivot) {
        const Vector3 start = flipper.pivot() + Vector3{towardsMiddle * across, 0.0f, -kRestAbovePivot};
        drops.push_back({true, across, stepsToRollOff(table, start)});
    }
    for (float along : kRestAlongArm) {
        drops.push_back({false, along, stepsToRollOff(table, besideArm(flipper, side == kLeft, along, kRestOffTheArm))});
    }
    return drops;
}

}  // namespace

const char* shotOutcomeName(ShotOutcome outcome) {
    static const char* const names[] = {"struck", "rolled off", "cradled again", "not cradled"};
    return names[static_cast<int>(outcome)];
}

int FlipperProbes::faults() const {
    int count = 0;
    for (int side = 0; side < 2; ++side) {
        for (const auto* shots : {&cradle[side], &aimMap[side]}) {
            for (const FlipperShot& shot : *shots) count += shot.inside || shot.through;
        }
        for (const RestDrop& drop : rest[side]) count += drop.steps < 0;
    }
    return count;
}

Vector3 defaultInlane(const Level& level) { return level.leftFlipper->pivot() + kDefaultInlaneOffset; }

FlipperProbes probeFlippers(TablePlay& table, const Vector3& leftInlane) {
    FlipperProbes probes;
    const float middle = (table.level().leftFlipper->pivot().x + table.level().rightFlipper->pivot().x) / 2.0f;
    probes.inlaneStart[kLeft] = leftInlane;
    probes.inlaneStart[kRight] = {2.0f * middle - leftInlane.x, leftInlane.y, leftInlane.z};
    for (int side : {kLeft, kRight}) {
        probes.cradle[side] = cradleTest(table, side);
        probes.aimMap[side] = aimMap(table, side, probes.inlaneStart[side]);
        probes.rest[side] = restTest(table, side);
    }
    return probes;
}
