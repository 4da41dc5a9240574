#pragma once
// The gamepad over SDL's game-controller interface, plugged in before or during play.
// One pad plays at a time: the first one plugged in, then, once it is pulled out, any
// other still there. Its controls press the keys they stand for:
//   left and right shoulder buttons, or triggers past half way: Left and Right Shift
//   A: Space (hold to charge the launcher, release to launch)
//   d-pad left and right, or the left stick past half way: Z and /
//   Start: N (new game); Start with a shoulder button: E (new extended game), for as
//   long as Start stays held, so letting the shoulder go first starts no classic game;
//   Back: H (help while held)
// SDL updates the pad's state while the frame loop takes events.

#include <SDL.h>

#include "platform/GamepadDevice.h"

class SdlGamepad final : public GamepadDevice {
public:
    // The one pad of the game, for the frame loop's device events.
    static SdlGamepad& instance();

    SdlGamepad() = default;
    ~SdlGamepad() override;
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // Starts SDL's game-controller subsystem; false when it cannot be had (then no
    // pad is ever opened). Pads already plugged in arrive as device events.
    bool start();

    // Opens a pad that was plugged in while none is open, closes the open one when it
    // is pulled out; ignores every other event.
    void handleDeviceEvent(const SDL_Event& event);

    bool isPlugged() const { return controller != nullptr; }

    void pressHeldKeys(KeyStates& keys) override;

private:
    void open(int deviceIndex);
    void close();
    void openAnyPlugged();
    bool isHeld(SDL_GameControllerButton button) const;
    bool isPastHalf(SDL_GameControllerAxis axis, int direction) const;

    void pressStartKey(KeyStates& keys);

    SDL_GameController* controller = nullptr;
    SDL_JoystickID openId = -1;
    bool extendedChord = false;   ///< Start went with a shoulder button and is still held
};
