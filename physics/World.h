#pragma once
// World: ties the ball to the table. It holds the level's mesh table (the meshes
// belong to the level), the flippers and the launcher, the flipper state, the table
// normal, the two height-map layers and the reset request, and runs the physics step.
// The game owns the world and the ball; the world only points at the ball.
//
// Its members live in World.cpp (binding and the game's operations), PhysicsStep.cpp
// (the step), HeightMap.cpp (the height map), WorldDraw.cpp (drawing, which only the
// window's library builds), and, filed with the flippers, flippers/FlipperStep.cpp
// (the flipper step) and flippers/FlipperContact.cpp (keeping the ball out of the
// bars). So the world and the flippers' files include each other.

#include <functional>
#include <string>
#include <vector>

#include "collision/CollisionInfo.h"
#include "flippers/FlipperHit.h"
#include "flippers/FlipperMesh.h"
#include "math/Vector3.h"
#include "physics/Ball.h"
#include "table/Level.h"
#include "table/StepResult.h"

class World {
public:
    static constexpr float kGravity = 34.3f;  // units/s^2 along +z, towards the player
    static constexpr int kGridRows = 111;     // x = i * 0.1, 0 to 11
    static constexpr int kGridColumns = 201;  // z = -j * 0.1, 0 to -20

    // What the steps change of the world itself (the ball and the meshes hold the rest).
    struct State {
        float leftAngle = 0.0f;    ///< degrees from rest
        float rightAngle = 0.0f;
        bool leftPressed = false;  ///< pressed for the next step
        bool rightPressed = false;
        bool resetRequested = false;
    };

    // Told when the hole takes the ball, right after the hole's response, inside the
    // physics step (the game's holeHit: it may place the ball and ask for a reset).
    using HoleListener = std::function<void()>;

    // A world for the ball; without a listener the hole stops the ball and that is all.
    explicit World(Ball& ball, HoleListener holeListener = {});

    State state() const;
    // The flippers' angles and presses and the reset request as they were; the
    // flippers' triangles are their own (FlipperMesh::placeCorners).
    void restore(const State& state);
    void restoreBall(const Ball::State& state) { theBall->restore(state); }

    // Takes the level's mesh table, flippers, launcher and table normal, clears the
    // flipper state and the reset request, writes "Loaded meshes.\n", and reads the
    // height map from the height file (generating it first when it cannot be opened).
    void bindLevel(const Level& level, const std::string& heightFile);
    // The same with the height map of a world bound to this level before: a new game on
    // the same table reads no file.
    void bindLevel(const Level& level, const World& boundBefore);

    // One physics step of dt seconds: flippers, gravity, sub-steps against every mesh.
    // The result is the world's own, good until the next step, and the game adds the
    // rules' records to it: a step allocates nothing once its lists have grown.
    StepResult& step(float dt);

    // The ball (when drawBall), then every mesh in table order, then the ball's shadow.
    void draw(bool drawBall) const;

    void placeBall(const Vector3& position);
    void setBallVelocity(const Vector3& velocity);
    void addImpulse(const Vector3& impulse);
    void setBallLayer(int layer);
    void requestReset() { resetRequested = true; }
    void pressLeft() { leftPressed = true; }
    void pressRight() { rightPressed = true; }
    void fireLauncher(float power);

    // Height for the ball's centre at (x, z) on a layer: the surface plus the
    // ball's radius plus a clearance of 0.051. Clamped to the grid, also for NaN.
    float heightAt(float x, float z, int layer) const;
    // The surface itself at (x, z) on a layer, blended from the grid as heightAt is.
    float surfaceAt(float x, float z, int layer) const;

    // One game step of each flipper; may report a hit on the ball. A turn is recorded
    // as a stroke in the result of the step in progress.
    FlipperHit stepLeftFlipper();
    FlipperHit stepRightFlipper();

    // How a flipper at `angle` degrees turns this step: +1 raising while its key is
    // held, -1 lowering otherwise, by `degrees` (nothing to do when not above 0).
    struct FlipperTurn {
        float direction;  ///< +1 raising, -1 lowering
        float degrees;    ///< size of the turn before any hit shortens it
    };
    static FlipperTurn flipperTurn(float angle, bool pressed);

    const Ball& ball() const { return *theBall; }
    float leftAngle() const { return leftFlipperAngle; }
    float rightAngle() const { return rightFlipperAngle; }
    // Signed degrees each flipper turned in the last step (0 when it stood still).
    float leftTurn() const { return leftTurned; }
    float rightTurn() const { return rightTurned; }
    const Vector3& tableNormal() const { return normalOfTable; }
    bool isResetRequested() const { return resetRequested; }
    // Did the last step give up after the most sub-steps a step may take?
    bool subStepCapReached() const { return capReached; }
    const std::vector<Mesh*>& meshes() const { return meshTable; }
    // Both layers' heights, [layer][i][j]: what a replay's table is known by, with the level file.
    const std::vector<float>& heightGrid() const { return heights; }
    const FlipperMesh* leftFlipperMesh() const { return leftFlipper; }
    const FlipperMesh* rightFlipperMesh() const { return rightFlipper; }
    const LauncherMesh* launcherMesh() const { return launcher; }

private:
    // Everything binding does but the height map.
    void takeLevel(const Level& level);

    // Physics step, in PhysicsStep.cpp.
    void strikeWithFlipper(const FlipperMesh& flipper, const FlipperHit& hit);
    float findContacts(const Vector3& start, const Vector3& target, Vector3& normalSum);
    float resolveContact(Vector3& position, Vector3& velocity, Vector3& target, float remaining,
                         StepResult& result);

    // Sound flipper contact, in FlipperContact.cpp.
    void clearFlipperAfterTurn(FlipperMesh& flipper, float turned, const Vector3& axis, bool struck,
                               StepResult& result);
    bool keepOutOfFlippers(Vector3& position, Vector3& velocity, float remaining, StepResult& result);
    bool keepOutOfFlipper(FlipperMesh& flipper, Vector3& position, Vector3& velocity, float remaining,
                          StepResult& result);

    // Flipper step, in FlipperStep.cpp.
    FlipperHit stepFlipper(FlipperSide side, FlipperMesh& flipper, float& angle, bool& pressed, float& turned,
                           const Vector3& axis);

    // Height map, in HeightMap.cpp.
    // Refused: something the game must not read or write over stands in the file's
    // place (a directory, FIFO or device, or a file it may not read).
    enum class HeightFile { Read, Missing, Damaged, Refused };
    void loadHeightMap(const std::string& heightFile);
    std::string generateHeightFile(const std::string& heightFile) const;
    HeightFile readHeightFile(const std::string& heightFile);
    float castHeightRay(float x, float z) const;

    Ball* theBall;
    HoleListener holeTaken;
    std::vector<Mesh*> meshTable;
    FlipperMesh* leftFlipper = nullptr;
    FlipperMesh* rightFlipper = nullptr;
    LauncherMesh* launcher = nullptr;
    float leftFlipperAngle = 0.0f;
    float rightFlipperAngle = 0.0f;
    bool leftPressed = false;
    bool rightPressed = false;
    float leftTurned = 0.0f;   // signed degrees each flipper turned in its last step
    float rightTurned = 0.0f;
    bool capReached = false;
    Vector3 normalOfTable;
    bool resetRequested = false;
    std::vector<float> heights;             // [layer][i][j], 2 x 111 x 201
    std::vector<CollisionInfo> contacts;    // the current sub-step's cluster, oldest first; reused
    StepResult lastStep;                    // the last step's path; its room is reused
};
