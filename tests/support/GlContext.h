#pragma once
// One hidden window with a current OpenGL context for the whole test process, with
// glutInit done (the ball's sphere needs it). Every test that builds triangles,
// turns flippers or draws calls ensureGlContext() first (typically in SetUp).
// It needs an X display: the test command runs under xvfb-run when there is none.

#include <string>

void ensureGlContext();

// Reads back the colour of one pixel of the back buffer (origin lower left).
struct Rgb { unsigned char r, g, b; };
Rgb readPixel(int x, int y);
