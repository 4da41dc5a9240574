#pragma once
// What one checked ball did, as the thread that played it hands it to the report: the
// same on every machine and every thread for the same seed.

#include <cstdint>
#include <string>
#include <vector>

#include "math/Vector3.h"

enum class FaultKind {
    nonFinite,       ///< a position or velocity that is not a number
    outsideTable,    ///< the centre outside the box of all meshes
    insideMesh,      ///< the centre nearer to a triangle than the radius less 0.02
    throughFlipper,  ///< from one side of a flipper arm to the other within its length
    offTheRamp,      ///< on layer 1 with no ramp surface under the centre
    heightJump,      ///< the height changed by more than the radius in one step
    noProgress,      ///< within a small circle for 5 s, away from the launcher
    subStepCap,      ///< a step gave up after the most sub-steps it may take
    slowStep,        ///< a step took more CPU time than allowed
};
inline constexpr int kFaultKinds = 9;
const char* faultName(FaultKind kind);

struct Fault {
    FaultKind kind = FaultKind::nonFinite;
    int step = 0;      ///< game steps since the ball was put in play
    Vector3 position;  ///< the ball's centre then
    int mesh = -1;     ///< the mesh concerned, or -1
};

enum class Ending { drained, stuck, timedOut, broken };
const char* endingName(Ending ending);

// Where a drained ball left play: across the line of the flipper pivots, outside the
// left pivot, between the two, or outside the right one (see DrainLine).
enum class DrainRegion { leftOutlane, centre, rightOutlane };
inline constexpr int kDrainRegions = 3;
const char* regionName(DrainRegion region);

struct BallRecord {
    int policy = 0;  ///< index into the checked policies
    int ball = 0;    ///< number of the ball within its policy
    std::uint32_t seed = 0;
    int lifeSteps = 0;  ///< from the first launch to the end
    Ending ending = Ending::drained;
    DrainRegion region = DrainRegion::centre;
    Vector3 drainPoint;  ///< where it last crossed the pivots' line on its way down (drained balls)
    int points = 0;
    int missions = 0;
    int layerOneEntries = 0;
    int rampRides = 0;              ///< entries that came back to the floor at the ramp's exit
    int laneShots = 0;              ///< times it went up the bumper lane
    float launchSpeed = 0.0f;       ///< units/s of the last launch (0: never launched)
    bool lostEarly = false;         ///< drained soon after its last launch, never within a flipper's reach since
                                    ///< (FlipperReach): lost before any player could have saved it
    std::vector<int> targetPoints;  ///< per target of the mission
    std::vector<int> targetHits;
    std::vector<int> contacts;  ///< per mesh: pieces of path ended on it
    std::vector<Fault> faults;  ///< the first of each kind
};
