/*
 * The final 0 makes setenv keep a value that is already there.
 */
#include "app/RenderThreads.h"

#include <cstdlib>

void chooseRenderThreads() { setenv("LP_NUM_THREADS", kRenderThreads, 0); }
