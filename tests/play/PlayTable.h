#pragma once
// PlayTable: the shipped table (data/) in a game of its own, played through the real
// physics one game step at a time. The table's files are copied into a temporary
// folder that is the working directory, so the height map is generated there. The
// game's hole handler is installed while the object lives. Owns the folder, the level
// and the game; the debug channel is captured and cleared every step.

#include "game/Game.h"
#include "platform/DebugChannel.h"
#include "support/TempDir.h"
#include "table/Level.h"

class PlayTable {
public:
    static constexpr float kGameStep = 0.0333333351f;  // s, one frame of the game
    static constexpr int kStepsPerSecond = 30;

    PlayTable();
    ~PlayTable();
    PlayTable(const PlayTable&) = delete;
    PlayTable& operator=(const PlayTable&) = delete;

    // One game step with the flipper keys held as given; returns the step's path.
    const StepResult& step(bool leftHeld = false, bool rightHeld = false);
    // Puts the ball at (x, z) on a layer with a velocity in the table's plane.
    void putBall(float x, float z, float vx, float vz, int layer = 0);
    // Puts the ball on the launcher's plate until it and both flippers are at rest.
    void putAside();
    // Puts the ball at rest at (x, z) on the floor, the flippers left as they stand.
    void putBallKeepingFlippers(float x, float z);

    Game& game() { return theGame; }
    const Level& level() const { return theLevel; }
    const Ball& ball() const { return theGame.world().ball(); }
    int holeHits() const { return holes; }
    // Is the ball against the launcher's plate (at rest or not)?
    bool isOnLauncher() const;

private:
    ScopedTempDir folder;
    DebugCapture debug;
    Level theLevel;
    Game theGame;
    StepResult lastStep;
    int holes = 0;
};

bool isFinite(const Vector3& v);
