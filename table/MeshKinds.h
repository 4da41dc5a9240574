#pragma once
// The mesh kinds besides plain meshes and flippers: each replaces the response and/or
// the drawing of a Mesh. The flipper is flippers/FlipperMesh.h. Their members live in
// MeshKinds.cpp, and the bumper's draw() in MeshKindsDraw.cpp, which only the window's
// library builds (a program with no window has it from headless/HeadlessDrawing.cpp).

#include "table/Mesh.h"

// "orn": the board-orientation mesh; behaves as a plain mesh. The table normal is
// the normal of its first triangle.
class OrientationMesh : public Mesh {
public:
    using Mesh::Mesh;
};

// "bmp": kicks the ball away and glows for seven drawn frames after a hit.
class BumperMesh : public Mesh {
public:
    using Mesh::Mesh;
    Vector3 respond(const Vector3& position, const Vector3& target, const Vector3& velocity,
                    const Vector3& normal, float remaining, float fraction, StepResult& result) override;
    void draw() override;

    bool isLit() const { return lit; }
    int flashFramesLeft() const { return flashFrames; }
    // A bumper named after a slingshot ("sling" in its name, in any case) is one: it
    // sounds and scores as a slingshot, every other bumper as a pop bumper.
    bool isSlingshot() const;

private:
    bool lit = false;
    int flashFrames = 0;
};

// "rmp": reports contacts but never deflects the ball; the height map lifts it.
class RampMesh : public Mesh {
public:
    using Mesh::Mesh;
    Vector3 respond(const Vector3& position, const Vector3& target, const Vector3& velocity,
                    const Vector3& normal, float remaining, float fraction, StepResult& result) override;
};

// "lau": holds a slow ball, and launches it up the table at the next contact after
// fire() armed a launch.
class LauncherMesh : public Mesh {
public:
    // What the steps change of the launcher.
    struct State {
        bool ballResting = false;
        bool fireRequested = false;
        float launchPower = 0.0f;
    };

    using Mesh::Mesh;
    Vector3 respond(const Vector3& position, const Vector3& target, const Vector3& velocity,
                    const Vector3& normal, float remaining, float fraction, StepResult& result) override;
    void fire(float power);
    // Both flags down and no power, as the plate was built (a checker starts each ball so).
    void returnToRest();

    bool isBallResting() const { return ballResting; }
    bool isFireRequested() const { return fireRequested; }
    float power() const { return launchPower; }
    State state() const { return {ballResting, fireRequested, launchPower}; }
    void restore(const State& state) {
        ballResting = state.ballResting;
        fireRequested = state.fireRequested;
        launchPower = state.launchPower;
    }

private:
    bool ballResting = false;    // set by any contact, cleared only by a launch
    bool fireRequested = false;  // a launch is armed
    float launchPower = 0.0f;    // speed of the armed launch
};

// "hol": takes the ball and stops it; invisible. Each response records the hole in the
// step's result, and the world then tells its hole listener (the game's holeHit).
class HoleMesh : public Mesh {
public:
    using Mesh::Mesh;
    Vector3 respond(const Vector3& position, const Vector3& target, const Vector3& velocity,
                    const Vector3& normal, float remaining, float fraction, StepResult& result) override;
    void draw() override {}
};
