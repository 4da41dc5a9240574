/*
 * Each recorded call marks the frame before it goes on to next, so repeats merge until takeFrame:
 * two left nudges leave one mark, and a second launch overwrites the first one's power.
 */
#include "input/RecordingControls.h"

ReplayControls RecordingControls::takeFrame() {
    const ReplayControls taken = frame;
    // Without this reset, a press would show up again in every later take.
    frame = ReplayControls();
    return taken;
}

void RecordingControls::pressLeftFlipper() {
    frame.leftFlipper = true;
    next.pressLeftFlipper();
}

void RecordingControls::pressRightFlipper() {
    frame.rightFlipper = true;
    next.pressRightFlipper();
}

// Input nudges by one of its two impulses: the shove's side says which.
void RecordingControls::nudge(const Vector3& impulse) {
    // An impulse whose x is exactly 0 counts as a left nudge.
    if (impulse.x > 0.0f) {
        frame.nudgeRight = true;
    } else {
        frame.nudgeLeft = true;
    }
    next.nudge(impulse);
}

void RecordingControls::launch(float power) {
    frame.launched = true;
    frame.launchPower = power;
    next.launch(power);
}

void RecordingControls::newGame() {
    frame.newGame = true;
    next.newGame();
}

void RecordingControls::newExtendedGame() {
    frame.newExtendedGame = true;
    next.newExtendedGame();
}

void RecordingControls::tiltBegan() {
    frame.tiltBegan = true;
    next.tiltBegan();
}
