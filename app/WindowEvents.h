#pragma once
// The game window's events: a size change keeps the view at the stored aspect ratio,
// a close request or a quit (SIGINT and SIGTERM arrive as one) shuts the game down, and
// losing the keyboard focus pauses it. Sizes are in drawable pixels, at the output's
// pixel density. Gamepads plugged in or pulled out reach the pad.

#include <SDL.h>

struct Viewport {
    int width = 0;
    int height = 0;
};

// The largest rectangle of the stored size's ratio that fits the client area, anchored
// at its lower left. A zero-sized client area (a minimised window) keeps the stored
// size, so the ratio survives minimising.
Viewport keepRatio(int storedWidth, int storedHeight, int clientWidth, int clientHeight);

// Fits the viewport of Display to the client area by keepRatio and stores it, then
// selects the model-view matrix and loads the identity.
void resizeView(int clientWidth, int clientHeight);

// Builds the HUD's glyphs for the window's pixels per point, so the text has the same
// size on the screen at any pixel density, and says on the debug channel how the view
// is drawn ("The view is 1600 x 1200 pixels, 2 to a point.").
void buildHudFont();
// Builds them again when the pixels per point changed (the window went to an output
// of another scale).
void matchHudToPixelDensity();

// Acts on one event of the game window; other events are ignored. Does not return
// from a close request or a quit.
void handleWindowEvent(const SDL_Event& event);
