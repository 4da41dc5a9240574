#pragma once
// The machine's attract show: after AttractTimer's time at "Game Over" with no key
// pressed, the best game on the replay shelf plays in the window with "REPLAY" on the
// HUD, over and over, on a table of its own and silently. Any key ends it (and acts as
// it always does: N and E start a game), as does the window losing the keyboard; the
// player's game, which stood still meanwhile, is back at "Game Over" as it was, with
// its view. A replay that cannot be shown is one line, and the run shows none.

#include "game/Game.h"
#include "input/Input.h"

// After the player's input acted on the frame: whether the show plays this frame.
bool attractShows(const Input& input, const Game& game);

// One frame of the show: the replay's next frame (its first again after its last),
// stepped on the show's table and drawn.
void runAttractFrame(int viewWidth);
