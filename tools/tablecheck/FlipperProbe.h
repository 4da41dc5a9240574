#pragma once
// The flipper probes: the cradle test (the ball at rest in the crook of the raised
// flipper, the key released for 1 to 12 steps and pressed again), the aim map (a
// ball rolling down the inlane onto the flipper, the key pressed 0 to 59 steps after
// it was let go), each shot followed to where it goes; and the rest test (a ball let
// go at rest just above the lowered flipper's pivot or its arm must roll off it).

#include <string>
#include <vector>

#include "tools/tablecheck/BallRecord.h"
#include "tools/tablecheck/TablePlay.h"

enum class ShotOutcome { struck, rolledOff, cradledAgain, notCradled };
const char* shotOutcomeName(ShotOutcome outcome);

struct FlipperShot {
    int timing = 0;  ///< release steps (cradle) or press step (aim map)
    ShotOutcome outcome = ShotOutcome::rolledOff;
    bool inside = false;    ///< a step ended with the ball inside the bar
    bool through = false;   ///< the ball crossed the arm
    int faultStep = -1;     ///< the first such step
    float highestZ = 0.0f;  ///< the farthest up the table it got (lowest z)
    int firstMesh = -1;     ///< the first mesh it met after the flipper let it go, or -1
    bool rampRide = false;  ///< it rode the whole ramp
    bool hitTarget = false; ///< it hit the standup target
    bool madeLane = false;  ///< it went up through the bumper lane
    bool drained = false;
    DrainRegion region = DrainRegion::centre;  ///< where it left play (DrainLine)
};

// A ball let go at rest against the lowered flipper, with the key never pressed.
struct RestDrop {
    bool atPivot = true;  ///< above the pivot, or above the arm
    float place = 0.0f;   ///< at the pivot: units across towards the table's middle; on the arm: along it (0 to 1)
    int steps = -1;       ///< until it was clear of where it was let go (or drained); -1: it stayed
};

struct FlipperProbes {
    std::vector<FlipperShot> cradle[2];  ///< left, right
    std::vector<FlipperShot> aimMap[2];
    std::vector<RestDrop> rest[2];
    Vector3 inlaneStart[2];

    int faults() const;
};

// The most shots in a row, of consecutive timings, that do what `does` asks.
template <typename Does>
int longestRun(const std::vector<FlipperShot>& shots, Does does) {
    int longest = 0, run = 0;
    for (const FlipperShot& shot : shots) {
        run = does(shot) ? run + 1 : 0;
        longest = run > longest ? run : longest;
    }
    return longest;
}

// start: where the left inlane roll starts; the right one is mirrored between the pivots.
FlipperProbes probeFlippers(TablePlay& table, const Vector3& leftInlane);

// The default left inlane start: up the table from the left pivot, on the outer side.
Vector3 defaultInlane(const Level& level);
