#include "table/MeshKinds.h"

#include <algorithm>
#include <cctype>
#include <string>

Vector3 BumperMesh::respond(const Vector3& position, const Vector3& target, const Vector3& velocity,
                            const Vector3& normal, float remaining, float fraction, StepResult& result) {
    // Drawn frames a hit bumper glows for; a new hit starts the count again.
    constexpr int kGlowFrames = 7;
    // Balls leaving faster than this (units/s) get no kick.
    constexpr float kKickSpeedLimit = 50.0f;
    // Speed added along the bounce direction (units/s).
    constexpr float kKickSpeed = 10.0f;

    lit = true;
    flashFrames = kGlowFrames;
    const Vector3 bounce = Mesh::respond(position, target, velocity, normal, remaining, fraction, result);
    if (length(bounce) > kKickSpeedLimit) return bounce;
    // A bounce of zero length has no direction to kick along: it stays zero.
    return bounce + kKickSpeed * normalized(bounce);
}

bool BumperMesh::isSlingshot() const {
    std::string lower = name();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("sling") != std::string::npos;
}

Vector3 RampMesh::respond(const Vector3& /*position*/, const Vector3& /*target*/, const Vector3& velocity,
                          const Vector3& /*normal*/, float /*remaining*/, float /*fraction*/,
                          StepResult& /*result*/) {
    return velocity;
}

Vector3 LauncherMesh::respond(const Vector3& position, const Vector3& target, const Vector3& velocity,
                              const Vector3& normal, float remaining, float fraction, StepResult& result) {
    // Below this speed (units/s) a ball stops dead on the plate.
    constexpr float kRestSpeed = 5.0f;
    // Share of the damped bounce a faster ball keeps.
    constexpr float kPlateBounce = 0.8f;

    if (fireRequested) {
        fireRequested = false;
        ballResting = false;
        result.launches.push_back({launchPower, position});
        return {0.0f, 0.0f, -launchPower};  // up the table
    }
    ballResting = true;
    if (length(velocity) < kRestSpeed) return {};
    return kPlateBounce * Mesh::respond(position, target, velocity, normal, remaining, fraction, result);
}

void LauncherMesh::returnToRest() {
    ballResting = false;
    fireRequested = false;
    launchPower = 0.0f;
}

void LauncherMesh::fire(float power) {
    fireRequested = ballResting;
    if (ballResting) launchPower = power;
}

Vector3 HoleMesh::respond(const Vector3& position, const Vector3& /*target*/, const Vector3& /*velocity*/,
                          const Vector3& /*normal*/, float /*remaining*/, float /*fraction*/, StepResult& result) {
    result.holes.push_back({index(), position});
    return {};
}
