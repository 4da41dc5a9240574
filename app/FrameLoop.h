#pragma once
// The frame loop: one thread runs every frame and then handles every window event
// that is waiting, in order, so the game never waits for the window and the window
// never waits for the game. Every frame advances the game by one fixed step
// (Game::kStepSeconds), whatever time really passed, and frames start that far apart
// (swap to swap) unless their work takes longer.

// One frame: clear, input, view, game, wait out the frame time, swap.
void runFrame();

// Runs frames until an event or a hang-up ends the game (it never returns).
[[noreturn]] void runFrameLoop();
