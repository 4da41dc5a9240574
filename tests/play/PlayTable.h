#pragma once
// PlayTable: the shipped table (data/) in play for the play checks: a LiveTable on a
// copy of data/ in a temporary folder, where its height file is cast. It plays on for
// ever (a lost last ball starts the next game) and puts the ball where a check wants it.

#include "game/LiveTable.h"
#include "support/TempDir.h"

class PlayTable {
public:
    static constexpr float kGameStep = LiveTable::kStepSeconds;
    static constexpr int kStepsPerSecond = LiveTable::kStepsPerSecond;

    PlayTable();

    // One game step with the flipper keys held as given; returns the step's path.
    const StepResult& step(bool leftHeld = false, bool rightHeld = false);
    // Puts the ball at (x, z) on a layer with a velocity in the table's plane, the
    // flippers at rest (see putAside).
    void putBall(float x, float z, float vx, float vz, int layer = 0);
    // The same, with the flippers left as they stand.
    void putBallKeepingFlippers(float x, float z, float vx = 0.0f, float vz = 0.0f, int layer = 0);
    // Puts the ball on the launcher's plate until it and both flippers are at rest.
    void putAside();

    Game& game() { return table.game(); }
    const Game& game() const { return table.game(); }
    const Level& level() const { return table.level(); }
    const Ball& ball() const { return table.ball(); }
    int holeHits() const { return holes; }
    // Is the ball against the launcher's plate (at rest or not)?
    bool isOnLauncher() const;

private:
    ScopedTempDir folder;
    LiveTable table;
    int holes = 0;
};

bool isFinite(const Vector3& v);
