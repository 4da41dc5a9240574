#pragma once
// One hidden window with a current OpenGL context for the whole test process. Every test that builds triangles,
// turns flippers or draws calls ensureGlContext() first (typically in SetUp).
// It needs an X display: the test command runs under xvfb-run when there is none.

#include <string>

void ensureGlContext();

// Makes the software renderer draw on the calling thread alone, here and in every
// process started from here, unless LP_NUM_THREADS is set already: many test
// processes run at once, and a renderer pool of one thread per core in each only
// competes with them. Call it before the first window opens.
void useOneRenderThread();

// Reads back the colour of one pixel of the back buffer (origin lower left).
struct Rgb { unsigned char r, g, b; };
Rgb readPixel(int x, int y);
