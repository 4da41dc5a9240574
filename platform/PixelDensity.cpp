/*
 * Divides the drawable width by the window width and rounds to a whole number of at least 1.
 */
#include "platform/PixelDensity.h"

#include <algorithm>
#include <cmath>

int pixelsPerPoint(SDL_Window* window) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    // A zero window width would otherwise be a divisor.
    if (windowWidth <= 0 || drawableWidth <= 0) return 1;
    const long ratio = std::lround(static_cast<double>(drawableWidth) / windowWidth);
    // 1200 over 800 is 1.5 and gives 2.
    return std::max(1, static_cast<int>(ratio));
}
