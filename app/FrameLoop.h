#pragma once
// The frame loop: one thread runs every frame and handles the window's events, at
// most one event per frame, after that frame.

// One fixed game step, 1/30 s in single precision. Every frame advances the game by
// exactly this, whatever time really passed, and lasts at least this long.
inline constexpr float kFrameSeconds = 0.0333333351f;

// One frame: clear, view, game, wait out the frame time, swap.
void runFrame();

// Runs frames until an event ends the game (it never returns).
[[noreturn]] void runFrameLoop();
