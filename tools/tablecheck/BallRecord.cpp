/*
 * Turns enum values into words by using each value as an index, so every list must keep its enum's
 * order: heightJump is 5 and picks "height jump".
 */
#include "tools/tablecheck/BallRecord.h"


const char* faultName(FaultKind kind) {
    // With the size fixed, a missing name would leave a null pointer at the end.
    static const char* const names[kFaultKinds] = {
        "non-finite value", "outside the table", "inside a mesh", "through a flipper", "layer 1 off the ramp",
        "height jump",      "no progress",       "sub-step cap",  "slow step",
    };
    return names[static_cast<int>(kind)];
}

const char* endingName(Ending ending) {
    static const char* const names[] = {"drained", "stuck", "timed out", "broken"};
    return names[static_cast<int>(ending)];
}

const char* regionName(DrainRegion region) {
    static const char* const names[kDrainRegions] = {"left outlane", "centre", "right outlane"};
    return names[static_cast<int>(region)];
}
