// The flipper step: once per game step, before the ball moves, each flipper swings
// 30 degrees towards 60 while its key is held and 30 degrees back to rest otherwise.
// Before the swing the sweep test asks whether the arm passes over the ball; if so the
// flipper turns only as far as the test says and the physics step strikes the ball.

#include "physics/World.h"
#include "platform/DebugChannel.h"
#include "table/TableFrame.h"

namespace {

constexpr float kSwingPerStep = 30.0f;  // degrees a flipper turns in one game step
constexpr float kFullyUp = table_frame::kFlipperSwingDegrees;  // degrees from rest of a raised flipper

}  // namespace

World::FlipperTurn World::flipperTurn(float angle, bool pressed) {
    if (pressed) return {+1.0f, kSwingPerStep >= kFullyUp - angle ? kFullyUp - angle : kSwingPerStep};
    return {-1.0f, angle >= kSwingPerStep ? kSwingPerStep : angle};
}

FlipperHit World::stepLeftFlipper() {
    return stepFlipper(FlipperSide::left, *leftFlipper, leftFlipperAngle, leftPressed, leftTurned, normalOfTable);
}

// The right flipper turns about the opposite axis, so equal angles mirror the left one.
FlipperHit World::stepRightFlipper() {
    return stepFlipper(FlipperSide::right, *rightFlipper, rightFlipperAngle, rightPressed, rightTurned,
                       -normalOfTable);
}

FlipperHit World::stepFlipper(FlipperSide side, FlipperMesh& flipper, float& angle, bool& pressed, float& turned,
                              const Vector3& axis) {
    const FlipperTurn turn = flipperTurn(angle, pressed);
    pressed = false;
    turned = 0.0f;
    float degrees = turn.degrees;
    FlipperHit result;
    if (!(degrees > 0)) return result;

    result = flipper.sweepTest(turn.direction * degrees, axis, theBall->position(), theBall->radius());
    result.angle *= turn.direction;
    if (result.hit) {
        debugWrite("collision detected\n");
        // The arm stops on the ball: a hit always nudges the flipper in the raising
        // direction, even while it is being lowered.
        degrees = result.angle;
    }
    turned = turn.direction * degrees;
    flipper.rotate(turned, axis);
    angle += turned;
    lastStep.strokes.push_back({side, turn.direction > 0, turned, result.hit});
    return result;
}
