/*
 * Routes SDL events to the gamepad, the input, the viewport and the shutdown. A size change passes
 * from the drawable size through the ratio fit into Display, whose stored size is both the result
 * of one fit and the ratio for the next. The HUD font follows only after that, and only if the
 * pixel density changed.
 */
#include "app/WindowEvents.h"

#include <GL/gl.h>

#include "app/Display.h"
#include "app/Shutdown.h"
#include "game/Game.h"
#include "input/Input.h"
#include "platform/DebugChannel.h"
#include "platform/DisplayConnection.h"
#include "platform/PixelDensity.h"
#include "platform/SdlGamepad.h"

Viewport keepRatio(int storedWidth, int storedHeight, int clientWidth, int clientHeight) {
    // Both sizes serve as divisors below, so a zero becomes 1.
    if (storedHeight == 0) storedHeight = 1;
    if (storedWidth == 0) storedWidth = 1;
    if (clientWidth <= 0 || clientHeight <= 0) return {storedWidth, storedHeight};
    const float ratio = static_cast<float>(storedWidth) / static_cast<float>(storedHeight);
    const float clientRatio = static_cast<float>(clientWidth) / static_cast<float>(clientHeight);
    // A client area wider than the ratio is limited by its height: 800 x 600 stored in 1000 x 600
    // gives 800 x 600. A narrower one is limited by its width: 600 x 600 gives 600 x 450.
    if (clientRatio >= ratio) {
        return {static_cast<int>(ratio * static_cast<float>(clientHeight)), clientHeight};
    }
    const float inverseRatio = static_cast<float>(storedHeight) / static_cast<float>(storedWidth);
    return {clientWidth, static_cast<int>(static_cast<float>(clientWidth) * inverseRatio)};
}

void resizeView(int clientWidth, int clientHeight) {
    Display& display = Display::instance();
    const Viewport fitted = keepRatio(display.width, display.height, clientWidth, clientHeight);
    display.setViewport(fitted.width, fitted.height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void buildHudFont() {
    const Display& display = Display::instance();
    const int density = pixelsPerPoint(display.window.handle());
    Game::instance().buildFont(density);
    debugPrintf("The view is %d x %d pixels, %d to a point.\n", display.width, display.height, density);
}

void matchHudToPixelDensity() {
    if (pixelsPerPoint(Display::instance().window.handle()) != Game::instance().fontPixelsPerPoint()) buildHudFont();
}

void handleWindowEvent(const SDL_Event& event) {
    // Comes before the type check below, which would drop device events.
    SdlGamepad::instance().handleDeviceEvent(event);
    if (event.type == SDL_QUIT) {
        // A Wayland compositor that went away asks the game to quit, too.
        endIfTheDisplayWasLost();
        shutdownGame();
    }
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int drawableWidth = 0;
            int drawableHeight = 0;
            // The event carries window units, which differ from pixels on a dense output.
            Display::instance().window.drawableSize(drawableWidth, drawableHeight);
            resizeView(drawableWidth, drawableHeight);
            matchHudToPixelDensity();
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Input::instance().onFocusLost();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // Needs no break, since shutdownGame never returns.
            shutdownGame();
        default:
            break;
    }
}
