#pragma once
// The keyboard and the mouse over SDL2. Keys come from SDL_GetKeyboardState, mapped by
// physical key (scancode) onto the DirectInput key codes, so the game's keys sit where
// they do on a US keyboard whatever the layout (but for the keys named by their
// letter, see LetterKeys.h); motion and buttons come from
// SDL_GetRelativeMouseState, with the cursor left free as for any other program.
// Both devices deliver only while the game window has the keyboard focus (it is in the
// foreground): without it a read fails as a lost device's would and acquiring fails
// too, so input resumes by itself on the first poll after the focus is back.
// SDL updates the states while the frame loop takes window events. A key or button
// that went down and came up again between two reads reads as down at the next one,
// so a tap shorter than a frame still acts; a held one reads as held.

#include <SDL.h>

#include <span>

#include "platform/InputDevices.h"

class SdlInputSystem final : public InputSystem {
public:
    // window: the game window (not owned); without one the devices cannot be set up.
    explicit SdlInputSystem(SDL_Window* window) : gameWindow(window) {}

    // The keyboard and the mouse come with SDL's video subsystem.
    bool start() override;
    std::unique_ptr<KeyboardDevice> createKeyboard() override;
    std::unique_ptr<MouseDevice> createMouse() override;

private:
    SDL_Window* gameWindow;
};

// The size of SDL's key table the key map needs: its highest scancode is the Application key.
inline constexpr int kMappedScancodeCount = SDL_SCANCODE_APPLICATION + 1;

// Fills keys from SDL's table of key states (one byte per scancode): each mapped key
// by its physical position, every other code up.
void mapKeyboardState(std::span<const Uint8> sdlKeys, KeyStates& keys);
