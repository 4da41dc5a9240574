#pragma once
// The game's one window and its OpenGL context, over SDL2: double-buffered RGB 8/8/8
// with a 24-bit depth buffer (16 bits where no deeper one is offered), no alpha,
// stencil or accumulation, a legacy (compatibility) context, and swap interval 0 (the
// frame stopwatch paces frames).
// The window owns its context; both live until destroy() or the end of the process.

#include <SDL.h>

#include <string>

struct GlWindowSettings {
    const char* title = "pinball";
    int x = 100;                ///< outer position on the screen
    int y = 100;
    int width = 800;            ///< client size in window coordinates (the drawable has more pixels on a scaled output)
    int height = 600;
    bool resizable = true;
    bool hidden = false;        ///< tests draw into a hidden window
};

class GlWindow {
public:
    // Opens the window and makes its context current. Returns false (and leaves
    // nothing open) when SDL, the window or the context cannot be had, or when SDL
    // found no display and fell back to a driver that shows nothing (its off-screen
    // and dummy drivers); problem() then says why in one line. An open window writes
    // the depth buffer's bits asked for and got on the debug channel, once.
    bool open(const GlWindowSettings& settings);
    const std::string& problem() const { return failure; }

    // Makes no context current, deletes the context and closes the window.
    void destroy();

    void swapBuffers();
    // Shows the picture (red, green, blue, alpha bytes per pixel, top row first) as the
    // window's icon, where the window system has window icons (X11 has, Wayland not).
    void setIcon(int width, int height, const unsigned char* rgba);
    // Switches between borderless fullscreen on the window's screen (at the
    // desktop's own resolution) and the window's own size; a size change event follows.
    void toggleFullscreen();
    bool isOpen() const { return window != nullptr; }

    // Size of the drawable in pixels (what the viewport covers).
    void drawableSize(int& width, int& height) const;

    SDL_Window* handle() const { return window; }

private:
    // One try at the window and its context with that many depth bits; on failure
    // nothing is left open.
    bool openWithDepth(const GlWindowSettings& settings, int depthBits);
    // "Depth buffer: asked for 24 bits, got 24 (video driver x11)." on the debug channel.
    void reportDepth(int askedFor) const;
    bool fail(const std::string& why);

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string failure;
};
