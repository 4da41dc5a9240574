#pragma once
// The one way the game ends normally: closing the window, a quit or hang-up signal,
// or the quit keys. It releases the window's OpenGL context and the window, then ends
// the process with status 0; no further frame runs. The game's top scores are written
// between the two, once the context is gone.

[[noreturn]] void shutdownGame();

// The last words when the window system's connection is lost: the top scores are
// written and one line says what happened (the process then ends with status 1).
void saveOnLostDisplay();
