#pragma once
// The software renderer's threads. Mesa's llvmpipe, which draws the game where there
// is no GPU, starts a rasteriser thread per core unless LP_NUM_THREADS says otherwise:
// for an 800 x 600 fixed-function frame fifteen threads spend more time being
// scheduled than drawing. Other drivers ignore the variable.

// The number of rasteriser threads the game asks for (measured at 30 frames a second
// on the shipped table: 2 threads draw a frame in about 2.3 ms, against 3.8 ms on
// the game's own thread, at 17 % of a core for the whole game against 23 % with one
// thread per core).
inline constexpr const char* kRenderThreads = "2";

// Sets LP_NUM_THREADS to kRenderThreads unless the user has set it. Must run before
// the GL context is created: the renderer reads it once, then.
void chooseRenderThreads();
