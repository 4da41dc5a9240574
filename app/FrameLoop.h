#pragma once
// The frame loop: one thread runs every frame and then handles every window event
// that is waiting, in order, so the game never waits for the window and the window
// never waits for the game. Every frame advances the game by one fixed step
// (Game::kStepSeconds), whatever time really passed, and frames start that far apart
// (swap to swap) unless their work takes longer.

class Game;
class ReplayPlayback;
struct ReplayFrame;

// One frame: clear, input, view, game, wait out the frame time, swap.
void runFrame();

// One frame of a replay in place of the player: the replay's keys, the recorded
// frame's calls and view, the game's step, the recorded HUD with "REPLAY", the wait,
// the swap. While paused the game stands and is drawn as it is. False, drawing
// nothing, when the replay has no frame left.
bool runReplayFrame(ReplayPlayback& playback);

// Draws a replay's frame on the game it plays on: the recorded view, then the game
// with the recorded HUD and "REPLAY".
void drawReplayFrame(const ReplayFrame& frame, Game& game, int viewWidth);

// Between two frames: every waiting window event, then a hang-up ends the game.
void handleEventsBetweenFrames();

// Runs frames until an event or a hang-up ends the game (it never returns).
[[noreturn]] void runFrameLoop();
