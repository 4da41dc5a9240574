// The flipper's sweep test and strike: whether the arm, turning in the plane of the
// table, passes over the ball, and the velocity of a ball it strikes.

#include <cmath>

#include "flippers/FlipperMesh.h"
#include "platform/DebugChannel.h"

namespace {

constexpr float kReachMargin = 0.001f;      // units beyond arm + radius that the arm still reaches
constexpr float kOffsetMargin = 0.01f;      // units the offset stops short of the ball's surface
constexpr float kMinStrikeSpeed = 25.0f;    // units/s: even a slow ball leaves at least this fast
constexpr float kSlowBallFactor = 0.2857143f;  // 2/7 per unit/s: a ball slower than 3.5 is struck softer

}  // namespace

FlipperHit FlipperMesh::sweepTest(float angle, const Vector3& axis, const Vector3& ballPosition,
                                  float ballRadius) const {
    // Reach test: a ball beyond the arm's end is never touched.
    const Vector3 d = ballPosition - pivotPoint;
    const Vector3 arm = tipPoint - pivotPoint;
    if (length(arm) + ballRadius + kReachMargin < length(d)) return {};

    const Vector3 u0 = tipPoint - pivotPoint;                       // the arm now
    const Vector3 u1 = rotatePoint(angle, axis, tipPoint) - pivotPoint;  // the arm after the turn

    // The point of the ball that the arm's leading face meets first. An arm turned
    // parallel to the axis has no face normal: the ball's centre stands in for it.
    const Vector3 faceNormal = ballRadius * normalized(angle > 0 ? cross(axis, u1) : cross(axis, -u1));
    const Vector3 w = (ballPosition - faceNormal) - pivotPoint;

    // The arm crosses the ball when w changes sides during the turn, unless the ball
    // is behind the pivot.
    const bool crosses = cross(u0, w).y * cross(u1, w).y < 0 && dot(u0, d) >= 0;
    if (!crosses) {
        debugWrite("No collision.\n");
        return {};
    }
    debugWrite("Collision detected.\n");
    return hitAt(ballPosition, ballRadius);
}

FlipperHit FlipperMesh::hitAt(const Vector3& ballPosition, float ballRadius) const {
    const Vector3 u0 = tipPoint - pivotPoint;
    const float k = dot(ballPosition - pivotPoint, u0);
    const Vector3 f = ballPosition - k * normalized(u0);
    FlipperHit hit;
    hit.hit = true;
    hit.offset = normalized(f) * (length(f) - ballRadius - kOffsetMargin);
    // The angle is an arctangent in radians that the flipper step uses as degrees:
    // the small turn onto the ball is part of the flipper's feel.
    hit.angle = std::atan2(length(hit.offset) / length(u0), 1.0f);
    return hit;
}

Vector3 FlipperMesh::strikeBall(const Vector3& velocity, const Vector3& position, const Vector3& offset, float radius,
                                float angularDisplacementRatio) const {
    const float speedIn = length(velocity);
    debugPrintf("Pre-response velocity: %f  %f  %f  (%f)\n", velocity.x, velocity.y, velocity.z, speedIn);
    const float distance = length(position - radius * offset - pivotPoint) / length(tipPoint - pivotPoint);
    debugPrintf("Distance from pivot: %f\nPost-basicresponse velocity: %f  %f  %f  (%f)\n", distance, 0.0, 0.0, 0.0,
                0.0);

    // The ball leaves straight away from the strike centre; a ball on it stays put.
    const Vector3 direction = normalized(position - strikePoint);
    const float speed = speedIn > kMinStrikeSpeed ? speedIn : kMinStrikeSpeed;
    const float slowFactor = speedIn * kSlowBallFactor < 1 ? speedIn * kSlowBallFactor : 1;
    const Vector3 result = (2 * (angularDisplacementRatio + 1) * speed * slowFactor) * direction;

    debugPrintf("Post-response velocity: %f  %f  %f  (%f)\n", result.x, result.y, result.z, length(result));
    debugPrintf("Moving flipper response.  angularDisplacementRatio was %f\n", angularDisplacementRatio);
    return result;
}
