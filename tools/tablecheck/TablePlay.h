#pragma once
// TablePlay: one level loaded in this process and a fresh game on it for every ball,
// played one game step at a time exactly as the game runs it (the world's step, then
// the game's rules on its path). Every ball starts alike: a new game with its ball on
// the launcher's plate and both flippers bit for bit at rest. Needs a current GL
// context. Installs the hole's handler while it lives; captures the debug channel.

#include <memory>
#include <vector>

#include "game/Game.h"
#include "math/BoundingBox.h"
#include "platform/DebugChannel.h"
#include "table/Level.h"
#include "tools/tablecheck/Policy.h"

class TablePlay {
public:
    static constexpr float kGameStep = 0.033333335f;  // s, one frame of the game
    static constexpr int kStepsPerSecond = 30;

    TablePlay();
    ~TablePlay();
    TablePlay(const TablePlay&) = delete;
    TablePlay& operator=(const TablePlay&) = delete;

    // Reads the level file (in the working directory's terms). False when it does not load.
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

    Game& game() { return *theGame; }
    World& world() { return theGame->world(); }
    const World& world() const { return theGame->world(); }
    const Ball& ball() const { return theGame->world().ball(); }
    const Level& level() const { return theLevel; }
    const BoundingBox& tableBox() const { return box; }
    // What the game wrote to its debug channel since the last step (the loader's reasons).
    const std::string& debugText() const { return debug.text(); }
    bool isRamp(int mesh) const { return meshRole[mesh] == Role::ramp; }
    bool isHole(int mesh) const { return meshRole[mesh] == Role::hole; }
    // A one-way gate: a mesh whose name ends in "Gate" faces one way on purpose, and the
    // ball passes it from behind.
    bool isGate(int mesh) const { return meshRole[mesh] == Role::gate; }
    // Is there a ramp surface under (x, z) below the height y?
    bool rampUnder(const Vector3& p) const;

private:
    enum class Role { solid, ramp, hole, gate };

    DebugCapture debug;
    Level theLevel;
    std::unique_ptr<Game> theGame;
    std::vector<Role> meshRole;
    BoundingBox box{{0, 0, 0}, {0, 0, 0}};
    int launcherIndex = -1;
    int holes = 0;
    bool drainedNow = false;
    bool launcherTouched = false;
    bool targetHit = false;
    bool rampRideEnded = false;
    bool bumperLaneMade = false;
    StepResult lastStep;
};
