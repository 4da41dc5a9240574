#include "app/FrameLoop.h"

#include <GL/gl.h>
#include <SDL.h>

#include <chrono>

#include "app/Display.h"
#include "app/AttractShow.h"
#include "app/FramePacer.h"
#include "app/PlayRecording.h"
#include "app/Shutdown.h"
#include "app/WindowEvents.h"
#include "game/Game.h"
#include "game/ReplayPlayback.h"
#include "input/Input.h"
#include "platform/DisplayConnection.h"
#include "platform/ProcessSignals.h"
#include "view/Camera.h"

namespace {
void clearFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

FramePacer& framePacer() {
    static FramePacer pacer(std::chrono::duration_cast<FramePacer::Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(Game::kStepSeconds))));
    return pacer;
}

// What the HUD shows of the player's keys, and the width of the view its lines keep inside.
HudInput hudInput(const Input& input, const Display& display) {
    return {input.isHelpShown(), input.isTilted(), input.isLauncherCharging(), input.launcherCharge(),
            input.isTiltWarning(), display.width};
}

// SDL queues every pointer motion as an event of its own: taking one event a frame
// would leave the close button and quitting seconds behind a moving mouse, so the
// whole queue is worked off. SDL fills it once, first: on a Wayland connection that
// broke, filling it again would never return (the window decorations' library spins
// on the dead connection), so a pass that finds the connection gone ends the game.
void handlePendingWindowEvents() {
    endIfTheDisplayWasLost();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handleWindowEvent(event);
}

// The player's frame: the view, the game's step, its drawing and its recording. A
// paused game is drawn as it stands, and its frame is no frame of the game's replay.
void playFrame(const Input& input, const Display& display, Game& game) {
    Camera::instance().apply();
    const bool played = !input.isPaused();
    if (played) game.update(Game::kStepSeconds);
    const HudInput hud = hudInput(input, display);
    game.draw(hud);
    if (played) recordFramePlayed(hud);
    if (!played) game.drawPauseBanner(display.width);
}
}  // namespace

void runFrame() {
    clearFrame();
    recordFrameStart();
    // The player's keys and mouse are read before the camera: a drag turns the view
    // of this very frame.
    Input& input = Input::instance();
    Display& display = Display::instance();
    input.handleCommandKeys();
    input.updateMouseLook(display.width, display.height);
    Game& game = Game::instance();
    if (attractShows(input, game)) {
        // The player's game stands still behind the show.
        runAttractFrame(display.width);
    } else {
        playFrame(input, display, game);
    }
    framePacer().waitForNextFrame();
    display.window.swapBuffers();
}

void drawReplayFrame(const ReplayFrame& frame, Game& game, int viewWidth) {
    Camera& camera = Camera::instance();
    camera.setYaw(frame.camera.yaw);
    camera.setPitch(frame.camera.pitch);
    camera.apply();
    HudInput hud = frame.hud;
    hud.viewWidth = viewWidth;
    hud.replay = true;
    game.draw(hud);
}

bool runReplayFrame(ReplayPlayback& playback) {
    Input& input = Input::instance();
    Display& display = Display::instance();
    input.handleReplayKeys();
    const bool played = !input.isPaused();
    if (played && !playback.playFrame()) return false;
    clearFrame();
    Game& game = Game::instance();
    if (played) game.update(Game::kStepSeconds);
    drawReplayFrame(playback.frame(), game, display.width);
    if (!played) game.drawPauseBanner(display.width);
    framePacer().waitForNextFrame();
    display.window.swapBuffers();
    return true;
}

void handleEventsBetweenFrames() {
    handlePendingWindowEvents();
    if (hangUpReceived()) shutdownGame();
}

void runFrameLoop() {
    for (;;) {
        runFrame();
        handleEventsBetweenFrames();
    }
}
