#include "platform/DisplayConnection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client-core.h>

#include <cstdlib>

namespace {
constexpr int kLostDisplayStatus = 1;

void (*lastWordsOnLoss)() = nullptr;
::Display* watchedX11Display = nullptr;
wl_display* watchedWaylandDisplay = nullptr;
XIOErrorHandler otherConnectionsHandler = nullptr;

[[noreturn]] void endAfterLoss() {
    if (lastWordsOnLoss != nullptr) lastWordsOnLoss();
    std::_Exit(kLostDisplayStatus);
}

// Xlib ends the process itself if this returns; for the game's own connection it does
// not, so nothing of SDL's or GL's clean-up talks to the dead connection on the way out.
// Another connection's loss is left to the handler that was there before (Xlib's own
// reports it in its words and ends the process).
int onX11ConnectionLost(::Display* display) {
    if (display == watchedX11Display) endAfterLoss();
    return otherConnectionsHandler != nullptr ? otherConnectionsHandler(display) : 0;
}
}  // namespace

void onLostDisplay(SDL_Window* window, void (*lastWords)()) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return;
    lastWordsOnLoss = lastWords;
    if (info.subsystem == SDL_SYSWM_X11) {
        watchedX11Display = info.info.x11.display;
        otherConnectionsHandler = XSetIOErrorHandler(onX11ConnectionLost);
    } else if (info.subsystem == SDL_SYSWM_WAYLAND) {
        watchedWaylandDisplay = info.info.wl.display;
    }
}

void endIfTheDisplayWasLost() {
    if (watchedWaylandDisplay != nullptr && wl_display_get_error(watchedWaylandDisplay) != 0) endAfterLoss();
}
