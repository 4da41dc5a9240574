#pragma once
// Ball: the one ball. Its centre height comes from the world's height map, its
// vertical velocity is always dropped, and it comes to rest when it has hardly moved
// for five steps. The game owns the ball; the ball only points at its world, whose
// height map Ball.cpp reads: the ball and the world include each other. draw() lives
// in BallDraw.cpp, which only the window's library builds.

#include "math/Vector3.h"

class World;

class Ball {
public:
    static constexpr int kTravelSteps = 5;  // steps of travel the rest test looks back over

    // What the steps change of the ball: enough to put it back exactly as it was.
    struct State {
        Vector3 position;
        Vector3 velocity;
        int layer = 0;
        float recentTravel[kTravelSteps] = {0, 0, 0, 0, 0};  // newest first
        int travelCount = 0;
    };

    Ball(const Vector3& position, const Vector3& velocity, float radius);

    State state() const;
    // Puts the ball back as it was (its height too, which setPosition would recompute).
    void restore(const State& state);

    void setWorld(World* world) { worldLink = world; }
    const Vector3& position() const { return centre; }
    const Vector3& velocity() const { return speed; }
    float radius() const { return ballRadius; }
    int layer() const { return heightLayer; }

    // position = (v.x, heightAt(v.x, v.z, layer), v.z). Needs the world link.
    void setPosition(const Vector3& v);
    // velocity = (v.x, 0, v.z).
    void setVelocity(const Vector3& v);
    // 0 or 1; anything else writes "Invalid heightMap!!!\n" and keeps the layer.
    void setLayer(int layer);
    // Remembers the newest of five travel distances; stops the ball when their mean is below 0.008.
    void recordTravel(float distance);
    // A lit steel sphere. The sphere is compiled into a display list on the first draw:
    // working out its corners takes the heap.
    void draw() const;

private:
    Vector3 centre;
    Vector3 speed;
    float ballRadius;
    World* worldLink = nullptr;
    float recentTravel[kTravelSteps] = {0, 0, 0, 0, 0};  // newest first
    int travelCount = 0;                                 // entries of recentTravel in use
    int heightLayer = 0;
    // The sphere's display list, 0 until the first draw. The GL context owns it and
    // frees it with itself; the ball's radius never changes, so the list stays right.
    mutable unsigned int sphereList = 0;
};
