#pragma once
// The software renderer's threads. Mesa's llvmpipe, which draws the game where there
// is no GPU, starts a rasteriser thread per core unless LP_NUM_THREADS says otherwise:
// for an 800 x 600 fixed-function frame fifteen threads spend more time being
// scheduled than drawing. Other drivers ignore the variable.

// The number of rasteriser threads the game asks for: none but the renderer's own
// (the frame is drawn on the game's thread). Measured at 30 frames a second on the
// shipped table with its painted playfield (bench/game_frames.sh, the whole game's
// processor time over 16 to 20 s, runs alternated on one busy machine): 10.4 to 11.6 %
// of a core with none, 10.0 to 12.5 % with one, 10.8 to 13.9 % with two. None and one
// cost about the same and two more; with none, nothing waits on another thread. The
// frame period was 33.3 ms with each.
inline constexpr const char* kRenderThreads = "0";

// Sets LP_NUM_THREADS to kRenderThreads unless the user has set it. Must run before
// the GL context is created: the renderer reads it once, then.
void chooseRenderThreads();
