#pragma once
// The one way the game ends normally: closing the window, a quit signal, or the quit
// keys. It releases the window's OpenGL context and the window, then ends the process
// with status 0; no further frame runs. The game's top scores are written between the
// two, once the context is gone.

[[noreturn]] void shutdownGame();
