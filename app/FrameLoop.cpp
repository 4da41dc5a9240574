#include "app/FrameLoop.h"

#include <GL/gl.h>
#include <SDL.h>

#include <chrono>

#include "app/Display.h"
#include "app/FramePacer.h"
#include "app/Shutdown.h"
#include "app/WindowEvents.h"
#include "game/Game.h"
#include "input/Input.h"
#include "platform/ProcessSignals.h"
#include "view/Camera.h"

namespace {
void clearFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

FramePacer& framePacer() {
    static FramePacer pacer(std::chrono::duration_cast<FramePacer::Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(kFrameSeconds))));
    return pacer;
}

// What the HUD shows of the player's keys, and the width of the view its lines keep inside.
HudInput hudInput(const Input& input, const Display& display) {
    return {input.isHelpShown(), input.isTilted(), input.isLauncherCharging(), input.launcherCharge(),
            input.isTiltWarning(), display.width};
}

// SDL queues every pointer motion as an event of its own and brings its key and
// button tables up to date only as it works the queue off: taking one event a frame
// would leave the keys, the close button and quitting seconds behind a moving mouse.
void handlePendingWindowEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleWindowEvent(event);
}
}  // namespace

void runFrame() {
    clearFrame();
    // The player's keys and mouse are read before the camera: a drag turns the view
    // of this very frame.
    Input& input = Input::instance();
    Display& display = Display::instance();
    input.handleCommandKeys();
    input.updateMouseLook(display.width, display.height);
    Camera::instance().apply();
    Game& game = Game::instance();
    // A paused game is drawn as it stands.
    if (!input.isPaused()) game.update(kFrameSeconds);
    game.draw(hudInput(input, display));
    if (input.isPaused()) game.drawPauseBanner(display.width);
    framePacer().waitForNextFrame();
    display.window.swapBuffers();
}

void runFrameLoop() {
    for (;;) {
        runFrame();
        handlePendingWindowEvents();
        if (hangUpReceived()) shutdownGame();
    }
}
