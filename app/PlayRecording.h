#pragma once
// The recording of the player's games in the window. The controls the player's input
// acts on are the game's with a RecordingControls in front (app/InputWiring.cpp); each
// frame that is played (a paused one is not) becomes a frame of the game's replay, and
// the replay is kept on the shelf in "replays/" when the game is lost (the last game,
// and the game behind a new top score) and when the run ends during a game.

#include "game/Game.h"
#include "input/RecordingControls.h"

// The recording stand in front of the game's controls (made with the one Input).
RecordingControls& playerControls();

// Starts recording on the table start-up set up. A table whose level file cannot be
// read again is played unrecorded, and one line says so.
void startRecording();

// Every frame, paused or not, before the player's input acts.
void recordFrameStart();
// After a played frame's step and its drawing (which may have entered a top score),
// with what the HUD showed.
void recordFramePlayed(const HudInput& hud);
// At the end of the run: a game still going is kept as the last game, unless the
// player never touched it.
void keepGameInProgress();
