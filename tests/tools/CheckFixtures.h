#pragma once
// Small tables for the table checker, written as level files: a closed box with the
// game's fixed parts (flippers, launcher lane and plate, drain, the target mesh 2, a
// fenced ramp lane over the layer boxes) and, when asked, one known fault at a known place.

#include <string>

enum class FixtureFault {
    none,
    wallGap,         ///< the left wall has a gap: balls leave the table there
    wallFacingAway,  ///< a wall across the middle faces down the table: falling balls go through it
    trappingLedge,   ///< a cup open up the table: a ball that falls in never gets out
    rampOffLayer,    ///< the ramp stops short of its lane's end: a ball that rides on past it stays on layer 1
    flipperAloft,    ///< the right flipper's bar stands above the ball: balls roll under it, through its arm
    armStop,         ///< a post on the right arm near its tip: a ball rolling down the lowered arm rests against it
    leftOutlaneOnly,  ///< no fault: a wall closes the flippers off, and every ball leaves play down a lane left
                      ///< of the left pivot, which a guide then carries to the middle of the hole
    gateFacingAway,   ///< no fault: the wall of wallFacingAway named as a one-way gate, which balls pass from behind
};

// The level file's text.
std::string fixtureTableText(FixtureFault fault);

// Where the fault shows, in the table's plane, and the checker's names for what it finds there.
struct FixturePlace {
    float lowX, highX, lowZ, highZ;
    const char* faultKind;
    const char* alsoKind;  ///< a second kind the same fault may show as, or null
};
FixturePlace fixturePlace(FixtureFault fault);
