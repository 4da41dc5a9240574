#include "platform/GlWindow.h"

#include <cstdlib>
#include <cstring>

#include "platform/DebugChannel.h"

namespace {
// SDL's video drivers that open no window anyone can see.
constexpr const char* kInvisibleDrivers[] = {"offscreen", "dummy", "evdev"};

// A null driver name matches nothing and so counts as visible.
bool isInvisible(const char* driver) {
    for (const char* invisible : kInvisibleDrivers) {
        if (driver != nullptr && std::strcmp(driver, invisible) == 0) return true;
    }
    return false;
}

// A variable that is set but empty counts as not set.
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Names the display that could not be had, in one line.
std::string displayProblem(const std::string& sdlReason) {
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) return "no display to show it on (DISPLAY is not set)";
    // DISPLAY wins when both are set: with DISPLAY=:1 the text begins "cannot reach the display
    // :1", followed by SDL's reason in brackets.
    const char* name = isSet("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY");
    return std::string("cannot reach the display ") + name + " (" + sdlReason + ")";
}

// Depth buffer bits, best first. The ramp's treads and the floor's marks lie a few
// thousandths of a unit above the floor, seen from about 20 units away: 16 bits
// resolve about 0.02 units there and the two z-fight, 24 bits about 0.0001. On X11
// the server offers its deepest buffer either way; on Wayland SDL gets exactly what
// it asks for, so 16 is asked for only where 24 cannot be had.
constexpr int kDepthBitsWanted = 24;
constexpr int kDepthBitsAccepted = 16;

void requestPixelFormat(int depthBits) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}
}  // namespace

bool GlWindow::open(const GlWindowSettings& settings) {
    failure.clear();
    // On a Wayland desktop the game is a Wayland client, drawn at the output's own
    // pixel density, and X11 (Xwayland) is what it falls back on. Without a Wayland
    // display, asking for one only makes its library complain on standard error.
    // SDL_VIDEODRIVER in the environment still has the last word.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, isSet("WAYLAND_DISPLAY") ? "wayland,x11" : "x11", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(displayProblem(SDL_GetError()));
    if (const char* driver = SDL_GetCurrentVideoDriver(); isInvisible(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(std::string("SDL's '") + driver + "' video driver shows no window");
    }
    int depthAskedFor = kDepthBitsWanted;
    if (!openWithDepth(settings, depthAskedFor)) {
        depthAskedFor = kDepthBitsAccepted;
        if (!openWithDepth(settings, depthAskedFor)) return false;
    }
    SDL_GL_SetSwapInterval(0);
    reportDepth(depthAskedFor);
    return true;
}

bool GlWindow::openWithDepth(const GlWindowSettings& settings, int depthBits) {
    requestPixelFormat(depthBits);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(settings.title, settings.x, settings.y, settings.width, settings.height, flags);
    if (window == nullptr) return fail(std::string("the window cannot be made (") + SDL_GetError() + ")");
    context = SDL_GL_CreateContext(window);
    if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0) {
        const std::string why = std::string("no OpenGL context (") + SDL_GetError() + ")";
        destroy();
        return fail(why);
    }
    return true;
}

void GlWindow::reportDepth(int askedFor) const {
    int got = 0;
    if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &got) != 0) got = 0;
    const std::string asked = askedFor == kDepthBitsWanted
                                  ? std::to_string(kDepthBitsWanted)
                                  : std::to_string(kDepthBitsWanted) + ", then " + std::to_string(askedFor);
    debugPrintf("Depth buffer: asked for %s bits, got %d (video driver %s).\n", asked.c_str(), got,
                SDL_GetCurrentVideoDriver());
}

bool GlWindow::fail(const std::string& why) {
    failure = why;
    return false;
}

void GlWindow::destroy() {
    // The context goes before the window it was made for, and is released first so that it is not
    // current when deleted. Nulling both pointers makes a second call do nothing and lets isOpen()
    // answer false.
    if (context != nullptr) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

void GlWindow::toggleFullscreen() {
    // The desktop flag includes the bit of plain fullscreen, so a nonzero result means either
    // kind, and both lead back to windowed mode.
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GlWindow::swapBuffers() { SDL_GL_SwapWindow(window); }

void GlWindow::setIcon(int width, int height, const unsigned char* rgba) {
    constexpr int kBitsPerPixel = 32;
    // SDL only reads the pixels (it copies them into the window system's icon).
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height,
                                                              kBitsPerPixel, 4 * width, SDL_PIXELFORMAT_RGBA32);
    if (picture == nullptr) return;  // the window keeps the desktop's own icon
    SDL_SetWindowIcon(window, picture);
    SDL_FreeSurface(picture);
}

void GlWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }
