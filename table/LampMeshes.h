#pragma once
// The playfield's lamps: inserts of coloured glass in the floor, each a flat mesh just
// above it whose name says what it shows. The table builder makes them; the game finds
// them by these names and lights them from its state. A table without them plays the
// same, with nothing lit.

#include <array>
#include <string_view>

enum class Lamp {
    band1,          ///< the mission's first target, the band across the table at z -3 to -4
    band2,          ///< the second, at z -5 to -6
    band3,          ///< the third, at z -7 to -8
    standupTarget,  ///< the 500-point target (mesh 2), in front of its plates
    rampRide,       ///< the ramp's entrance
    bumperLane,     ///< below the bumper lane, the right flipper's shot
    extraBall,      ///< below the ramp's entrance: a ride there collects an extra ball
    popBumpers,     ///< amid the pop bumpers
    slingshots,     ///< in front of both slingshots
    shootAgain,     ///< between the flippers: a ball lost now is given back
    multiplier2,    ///< a row of four: awards count 2, 3, 4, 5 times
    multiplier3,
    multiplier4,
    multiplier5,
    mission1,       ///< a row of five: the extended game's missions in the chain
    mission2,
    mission3,
    mission4,
    mission5,
};
inline constexpr int kLampCount = static_cast<int>(Lamp::mission5) + 1;

// The mesh name of each lamp, in the order of Lamp.
inline constexpr std::array<std::string_view, kLampCount> kLampMeshNames = {
    "LampBand1",       "LampBand2",       "LampBand3",       "LampStandupTarget", "LampRampRide",
    "LampBumperLane",   "LampExtraBall",   "LampPopBumpers",  "LampSlingshots",    "LampShootAgain",
    "LampMultiplier2", "LampMultiplier3", "LampMultiplier4", "LampMultiplier5",   "LampMission1",
    "LampMission2",    "LampMission3",    "LampMission4",    "LampMission5",
};

inline constexpr std::string_view lampMeshName(Lamp lamp) { return kLampMeshNames[static_cast<int>(lamp)]; }
