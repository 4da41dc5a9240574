#include "app/FrameLoop.h"

#include <GL/gl.h>
#include <SDL.h>

#include "app/Display.h"
#include "app/Stopwatch.h"
#include "app/WindowEvents.h"
#include "game/Game.h"
#include "input/Input.h"
#include "view/Camera.h"

namespace {
void clearFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}
}  // namespace

void runFrame() {
    clearFrame();
    const Stopwatch frameWatch;
    // The player's keys and mouse are read before the camera: a drag turns the view
    // of this very frame.
    Input& input = Input::instance();
    input.handleCommandKeys();
    input.updateMouseLook();
    Camera::instance().apply();
    Game& game = Game::instance();
    // A paused game is drawn as it stands.
    if (!input.isPaused()) game.update(kFrameSeconds);
    game.draw();
    if (input.isPaused()) game.drawPauseBanner();
    frameWatch.waitUntil(kFrameSeconds);
    Display::instance().window.swapBuffers();
}

void runFrameLoop() {
    for (;;) {
        // A burst of queued events is worked off one per frame, so the game never
        // waits for the window.
        SDL_Event event;
        const bool taken = SDL_PollEvent(&event) != 0;
        runFrame();
        if (taken) handleWindowEvent(event);
    }
}
