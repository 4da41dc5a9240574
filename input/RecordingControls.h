#pragma once
// RecordingControls: passes every call on to the controls it stands in front of and
// notes, for the frame in progress, the calls that act on the game (flippers, nudges,
// new games, the launch, the start of a tilt), as Input decided them: after the
// keyboard's tap latch, the tilt rule and the launcher's clock. The camera and the
// window's calls pass unnoted (the view's angles are recorded as they stand). Does
// not own the controls behind it.

#include "game/ReplayFrame.h"
#include "input/GameControls.h"

class RecordingControls final : public GameControls {
public:
    explicit RecordingControls(GameControls& passedTo) : next(passedTo) {}

    // The game's calls since the last take, and a fresh start for the next frame.
    ReplayControls takeFrame();

    void pressLeftFlipper() override;
    void pressRightFlipper() override;
    void nudge(const Vector3& impulse) override;
    void launch(float power) override;
    void newGame() override;
    void newExtendedGame() override;
    void quit() override { next.quit(); }
    void addYaw(float radians) override { next.addYaw(radians); }
    void addPitch(float radians) override { next.addPitch(radians); }
    void resetView() override { next.resetView(); }
    void toggleFullscreen() override { next.toggleFullscreen(); }
    void toggleSound() override { next.toggleSound(); }
    void tiltBegan() override;

private:
    GameControls& next;
    ReplayControls frame;
};
