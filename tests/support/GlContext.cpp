/*
 * Gives the test process its GL context and reads pixels back from it. The window is a
 * function-local static, so the first ensureGlContext call opens it and later ones return at once;
 * a failed opening ends the whole process with status 1.
 */
#include "support/GlContext.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "platform/DebugChannel.h"
#include "platform/GlWindow.h"

void ensureGlContext() {
    static GlWindow window;
    if (window.isOpen()) return;
    useOneRenderThread();
    GlWindowSettings settings;
    settings.title = "pinball tests";
    settings.hidden = true;
    settings.resizable = false;
    bool opened = false;
    {
        DebugCapture windowLines;  // the test window's line about its depth buffer is no test's business
        opened = window.open(settings);
    }
    if (!opened) {
        std::fprintf(stderr, "tests: no OpenGL window (%s); run them under xvfb-run\n", SDL_GetError());
        std::exit(1);
    }
    // Leaves the model-view matrix selected and at identity, the state the GL matrix helpers start
    // from.
    glViewport(0, 0, settings.width, settings.height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The last 0 keeps a value that is already set.
void useOneRenderThread() { setenv("LP_NUM_THREADS", "0", 0); }

Rgb readPixel(int x, int y) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}
