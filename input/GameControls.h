#pragma once
// GameControls: what the player's keys and mouse act on. The one game, its camera and
// the window stand behind it; tests put a recorder in their place.

#include "math/Vector3.h"

// A nudge adds one unit/s to the ball's velocity across the table per frame.
inline constexpr Vector3 kNudgeRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kNudgeLeft{-1.0f, 0.0f, 0.0f};

class GameControls {
public:
    virtual ~GameControls() = default;

    virtual void pressLeftFlipper() = 0;
    virtual void pressRightFlipper() = 0;
    // Adds impulse to the ball's velocity.
    virtual void nudge(const Vector3& impulse) = 0;
    // Fires the launcher with power 0 to table_frame::kFullLaunchSpeed.
    virtual void launch(float power) = 0;
    virtual void newGame() = 0;
    virtual void newExtendedGame() = 0;
    // Closes the window: the one shutdown path, which ends the process.
    virtual void quit() = 0;
    // Turns the camera (radians).
    virtual void addYaw(float radians) = 0;
    virtual void addPitch(float radians) = 0;
    // Puts the camera back where the game started it.
    virtual void resetView() = 0;
    // Switches the window between borderless fullscreen and its own size.
    virtual void toggleFullscreen() = 0;
    // Switches the game's sound off, or back on.
    virtual void toggleSound() = 0;
    // The nudging went too far: the game has just tilted.
    virtual void tiltBegan() = 0;
};
