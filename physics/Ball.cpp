/*
 * Keeps the ball's motion and stops it once it barely moves. setPosition looks the height up on
 * the current layer, so a layer change must come first; setLayer alone leaves the centre where it
 * was. restore copies the fields directly and needs no world.
 */
#include "physics/Ball.h"

#include <algorithm>
#include <iterator>

#include "physics/World.h"
#include "platform/DebugChannel.h"

namespace {

constexpr float kRestTravel = 0.008f;  // units per step: a ball whose mean travel is below this stops

}  // namespace

Ball::Ball(const Vector3& position, const Vector3& velocity, float radius)
    : centre(position), speed(velocity), ballRadius(radius) {}

Ball::State Ball::state() const {
    State now{centre, speed, heightLayer, {}, travelCount};
    std::copy(std::begin(recentTravel), std::end(recentTravel), std::begin(now.recentTravel));
    return now;
}

void Ball::restore(const State& state) {
    centre = state.position;
    speed = state.velocity;
    heightLayer = state.layer;
    std::copy(std::begin(state.recentTravel), std::end(state.recentTravel), std::begin(recentTravel));
    travelCount = state.travelCount;
}

void Ball::setPosition(const Vector3& v) {
    centre = {v.x, worldLink->heightAt(v.x, v.z, heightLayer), v.z};
}

void Ball::setVelocity(const Vector3& v) { speed = {v.x, 0.0f, v.z}; }

void Ball::setLayer(int layer) {
    if (layer != 0 && layer != 1) {
        debugWrite("Invalid heightMap!!!\n");
        return;
    }
    heightLayer = layer;
}

void Ball::recordTravel(float distance) {
    // Shifting from the oldest end moves each entry before it is overwritten; going upwards would
    // copy entry 0 into every slot.
    for (int k = kTravelSteps - 1; k > 0; --k) recentTravel[k] = recentTravel[k - 1];
    recentTravel[0] = distance;
    if (travelCount < kTravelSteps) ++travelCount;
    if (travelCount < kTravelSteps) return;

    float sum = 0.0f;
    for (float travel : recentTravel) sum += travel;
    // Travels of 0.01, 0.01, 0.005, 0.005 and 0.005 average 0.007, so the ball stops.
    const float mean = sum / static_cast<float>(travelCount);
    if (mean < kRestTravel) setVelocity({0.0f, 0.0f, 0.0f});
}
