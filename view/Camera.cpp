#include "view/Camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {
// Pitch stays within 80 degrees (pi taken as 3.14159) of the table plane, so the view
// never flips over the top. The bound is compared as a double; a clamped pitch takes
// the nearest float, which lies just inside it.
constexpr double kPitchLimit = 1.396262222222222;
constexpr float kClampedPitch = 1.3962622f;

const Vector3 kWorldUp{0.0f, 1.0f, 0.0f};
}  // namespace

Camera& Camera::instance() {
    static Camera camera;
    return camera;
}

Camera::Camera() { derive(); }

void Camera::apply() const {
    glLoadIdentity();
    gluLookAt(eyePosition.x, eyePosition.y, eyePosition.z,
              lookAt.x, lookAt.y, lookAt.z,
              upVector.x, upVector.y, upVector.z);
}

void Camera::setDistance(float value) {
    orbitDistance = value;
    derive();
}

void Camera::setYaw(float radians) {
    yawAngle = radians;
    derive();
}

void Camera::setPitch(float radians) {
    pitchAngle = radians;
    clampPitch();
    derive();
}

void Camera::setTarget(const Vector3& value) {
    lookAt = value;
    derive();
}

void Camera::addYaw(float radians) {
    yawAngle += radians;
    derive();
}

void Camera::addPitch(float radians) {
    pitchAngle += radians;
    clampPitch();
    derive();
}

void Camera::clampPitch() {
    if (pitchAngle < -kPitchLimit) pitchAngle = -kClampedPitch;
    if (pitchAngle > kPitchLimit) pitchAngle = kClampedPitch;
}

void Camera::derive() {
    // The vertical term is twice the horizontal radius factor: the orbit is an ellipse
    // stretched upwards, which lifts the eye higher over the table as it pitches.
    const float horizontal = orbitDistance * std::cos(pitchAngle);
    const Vector3 offset{-(horizontal * std::sin(yawAngle)),
                         2.0f * orbitDistance * std::sin(pitchAngle),
                         horizontal * std::cos(yawAngle)};
    eyePosition = lookAt + offset;
    // Up leans away from the line of sight. An eye on the target (distance 0) has no
    // line of sight, so the previous up is kept.
    const float offsetLength = length(offset);
    if (offsetLength == 0.0f) return;
    upVector = normalized(kWorldUp - offset / offsetLength);
}
