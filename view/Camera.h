#pragma once
// Camera: the one orbiting look-at view. Eye and up are derived from target,
// distance, yaw and pitch after every change.

#include "math/Vector3.h"

class Camera {
public:
    static Camera& instance();
    Camera();

    // Loads the identity and the look-at transform into the current matrix.
    void apply() const;

    void setDistance(float value);
    void setYaw(float radians);
    void setPitch(float radians);   // clamped to about +-80 degrees
    void setTarget(const Vector3& value);
    void addYaw(float radians);
    void addPitch(float radians);   // clamped to about +-80 degrees

    float distance() const { return orbitDistance; }
    float yaw() const { return yawAngle; }
    float pitch() const { return pitchAngle; }
    const Vector3& eye() const { return eyePosition; }
    const Vector3& target() const { return lookAt; }
    const Vector3& up() const { return upVector; }

private:
    void clampPitch();
    void derive();

    float orbitDistance = 30.0f;
    float yawAngle = 0.0f;
    float pitchAngle = 0.0f;
    Vector3 eyePosition;
    Vector3 lookAt;
    Vector3 upVector;
};
