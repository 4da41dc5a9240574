#pragma once
// TablePlay: the table a checker plays its balls on: a LiveTable (game/LiveTable.h)
// and what the checker reads of each step besides the game's own state (did the ball
// drain, touch the launcher, hit the standup target, ride the whole ramp). Every ball
// starts alike: a new game with its ball on the launcher's plate and both flippers bit
// for bit at rest.

#include <vector>

#include "game/LiveTable.h"
#include "math/BoundingBox.h"
#include "table/Level.h"
#include "tools/tablecheck/Policy.h"

class TablePlay {
public:
    static constexpr float kGameStep = LiveTable::kStepSeconds;  // s, one frame of the game
    static constexpr int kStepsPerSecond = LiveTable::kStepsPerSecond;

    // Reads the level file; its height file is beside it. False when it does not load.
    bool load(const char* levelFile);

    // A new game: the first ball on the launcher's plate, the flippers at rest.
    void newBall();
    // One game step with the keys held as given.
    const StepResult& step(const FlipperKeys& keys);

    // Did the ball reach the hole in the last step? Where did it meet it?
    bool drained() const { return drainedNow; }
    bool touchedLauncher() const { return launcherTouched; }
    // Did the last step hit the standup target (the mesh the mission scores 500 for)?
    bool hitTarget() const { return targetHit; }
    // Did the last step end a full ride of the ramp: off layer 1 onto the floor at the
    // ramp's exit (not fallen off the ramp somewhere on the way)?
    bool endedRampRide() const { return rampRideEnded; }
    // Did a piece of the last step's path cross the bumper lane's box going up the table?
    bool madeBumperLane() const { return bumperLaneMade; }

    Game& game() { return table.game(); }
    World& world() { return table.world(); }
    const World& world() const { return table.world(); }
    const Ball& ball() const { return table.ball(); }
    const Level& level() const { return table.level(); }
    const BoundingBox& tableBox() const { return box; }
    // What the game wrote to its debug channel in the last step (or the loader's reasons).
    const std::string& debugText() const { return table.debugText(); }
    bool isRamp(int mesh) const { return meshRole[mesh] == Role::ramp; }
    bool isHole(int mesh) const { return meshRole[mesh] == Role::hole; }
    // A one-way gate: a mesh whose name ends in "Gate" faces one way on purpose, and the
    // ball passes it from behind.
    bool isGate(int mesh) const { return meshRole[mesh] == Role::gate; }
    // Is there a ramp surface under (x, z) below the height y?
    bool rampUnder(const Vector3& p) const;

private:
    enum class Role { solid, ramp, hole, gate };

    LiveTable table;
    std::vector<Role> meshRole;
    BoundingBox box{{0, 0, 0}, {0, 0, 0}};
    int launcherIndex = -1;
    bool drainedNow = false;
    bool launcherTouched = false;
    bool targetHit = false;
    bool rampRideEnded = false;
    bool bumperLaneMade = false;
};
