// The program entry: opens the game window and runs the frame loop until the game
// ends. No command-line arguments are read.

#include <cstdlib>

#include "app/Display.h"
#include "app/FrameLoop.h"
#include "app/WindowEvents.h"

namespace {
// The X11 window class the game's window carries, so window managers and scripts can
// tell the game's window apart. SDL reads it from the environment (not from its hints)
// when it creates the window.
constexpr const char* kX11WindowClassVariable = "SDL_VIDEO_X11_WMCLASS";
constexpr const char* kWindowClass = "MyClass";

// The client area at start, in pixels; resizing keeps this ratio.
constexpr int kStartWidth = 800;
constexpr int kStartHeight = 600;
}  // namespace

int main() {
    setenv(kX11WindowClassVariable, kWindowClass, 1);
    Display& display = Display::instance();
    display.width = kStartWidth;
    display.height = kStartHeight;
    GlWindowSettings settings;
    settings.width = kStartWidth;
    settings.height = kStartHeight;
    // Without a window or a context there is nothing to show: end quietly.
    if (!display.window.open(settings)) return 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    display.window.drawableSize(drawableWidth, drawableHeight);
    resizeView(drawableWidth, drawableHeight);
    runFrameLoop();
}
