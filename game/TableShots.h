#pragma once
// TableShots: what the ball did in one step, as the extended game scores it. A shot
// is a fresh touch, never one that goes on from the step before, so a ball cradled in
// a band or resting against a feature scores once, not on every frame:
//   - a band across the table that the ball rolled into;
//   - a pop bumper, a slingshot or the standup target it struck;
//   - a whole ride of the ramp: on the ramp's layer, the path reached the ramp's exit;
//   - the bumper lane, the right flipper's shot, where the table has it (a guide mesh
//     named "BumperLaneGuide"): the path went up through the box at the lane's top.
// Reads the level's meshes when bound; keeps nothing of them.

#include <array>
#include <memory>
#include <vector>

#include "game/Trigger.h"
#include "math/BoundingBox.h"
#include "table/StepResult.h"

class Level;

enum class Shot { band1, band2, band3, popBumper, slingshot, standupTarget, rampRide, bumperLane };
inline constexpr int kShotKinds = 8;
inline constexpr int shotIndex(Shot shot) { return static_cast<int>(shot); }

// What a mesh is to the rules.
enum class Feature { none, popBumper, slingshot, standupTarget };

// The shots of one step: how many of each kind, and where the last of each was.
struct StepShots {
    std::array<int, kShotKinds> count{};
    std::array<Vector3, kShotKinds> where{};
};

class TableShots {
public:
    // What the next step's shots depend on: what the last step touched.
    struct State {
        std::vector<char> touched;       ///< by mesh index: the last step touched it
        std::array<bool, 3> inBand{};    ///< the last step was in the band
        bool inBumperLane = false;
    };

    // rampExit: the box at the ramp's foot that puts the ball back on the floor.
    explicit TableShots(const BoundingBox& rampExit);

    // Which mesh is which feature: bumpers by their names, the standup target by its
    // number; whether the table has the bumper lane.
    void bindLevel(const Level& level);
    // The same from a list by mesh index (tests).
    void bindFeatures(std::vector<Feature> byMesh, bool bumperLane);
    bool hasBumperLane() const { return laneOnTable; }

    // A new ball: nothing is being touched.
    void clear();
    // The shots of one step's path; layerBefore is the ball's layer at the step's start.
    const StepShots& find(const StepResult& path, int layerBefore);

    const State& state() const { return before; }
    // A state of the same table (as many meshes as it was bound with).
    void restore(const State& state) { before = state; }

private:
    void findContacts(const StepResult& path);
    void findRollInto(const Trigger& trigger, Shot shot, bool& insideBefore, const StepResult& path);
    void add(Shot shot, const Vector3& where);

    BoxTrigger rampExit;
    std::array<std::unique_ptr<Trigger>, 3> bands;
    BoxGoingUpTrigger bumperLane;
    bool laneOnTable = false;
    std::vector<Feature> featureOf;       ///< by mesh index
    State before;
    std::vector<char> touchedNow;         ///< by mesh index, this step; room kept between steps
    StepShots shots;
};
