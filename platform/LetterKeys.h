#pragma once
// The keys the game names by their letter (N, E, Q, H, P, M) are read where the keyboard
// layout puts that letter, so the help is true on every layout; all other keys stay
// by their position. A layout without the letter keeps the key at its US position.

#include <SDL.h>

#include <span>

#include "platform/InputDevices.h"

// Where the current layout puts a key's symbol: SDL_GetScancodeFromKey in the game.
using ScancodeOfKey = SDL_Scancode (*)(SDL_Keycode);

// Rewrites the lettered keys' states in keys (filled by position) from SDL's table of
// key states (one byte per scancode).
void readLettersByLabel(std::span<const Uint8> sdlKeys, KeyStates& keys, ScancodeOfKey scancodeOf);
