#pragma once
// A gamepad as the game reads it: its buttons stand for keys of the keyboard, so a
// pad plays by exactly the keys' rules. Read after each keyboard poll that delivered.

#include "platform/InputDevices.h"

class GamepadDevice {
public:
    virtual ~GamepadDevice() = default;

    // Sets the key of every control held on the pad (none while no pad is plugged in);
    // the other keys stay as the keyboard left them.
    virtual void pressHeldKeys(KeyStates& keys) = 0;
};
