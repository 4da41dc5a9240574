#pragma once
// How many of a window's drawable pixels one of its window coordinates spans: 1 on
// X11 and on a plain Wayland output, 2 on a Wayland output scaled by two. The window
// keeps its size in window coordinates (800 x 600 at start); GL draws into the
// drawable, at the output's own pixel density.

#include <SDL.h>

// At least 1, also for a window with no size yet.
int pixelsPerPoint(SDL_Window* window);
