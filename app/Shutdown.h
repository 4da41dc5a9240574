#pragma once
// The one way the game ends normally: closing the window, a quit or hang-up signal,
// or the quit keys. It releases the window's OpenGL context and the window, then ends
// the process with status 0; no further frame runs. The game's top scores are written
// between the two, once the context is gone, and a game still going is kept as the
// last game's replay.

[[noreturn]] void shutdownGame();

// Ends a run that kept no game of its own (a replay shown): the window goes and the
// process ends with the status.
[[noreturn]] void endRun(int status);

// The last words when the window system's connection is lost: the top scores are
// written and one line says what happened (the process then ends with status 1).
void saveOnLostDisplay();
