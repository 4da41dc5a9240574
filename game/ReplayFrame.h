#pragma once
// ReplayFrame: one frame of a recorded game. What the game acted on before its step,
// as the player's input decided it (after the keyboard's tap latch, the tilt rule and
// the launcher's clock), and what the HUD and the view showed. A paused frame is no
// frame of the game and is never recorded.

#include "game/Game.h"

// The calls on the game before one step, made in this order.
struct ReplayControls {
    bool leftFlipper = false;
    bool rightFlipper = false;
    bool nudgeRight = false;
    bool nudgeLeft = false;
    bool newGame = false;
    bool newExtendedGame = false;
    bool launched = false;
    float launchPower = 0.0f;   ///< 0 to full power, when launched
    bool tiltBegan = false;     ///< the nudging went too far this frame
};

// Where the camera stood for the frame; its target and distance never change in play.
struct CameraAngles {
    float yaw = 0.0f;     ///< radians
    float pitch = 0.0f;   ///< radians, within the camera's clamp
};

struct ReplayFrame {
    ReplayControls controls;
    HudInput hud;
    CameraAngles camera;
};
