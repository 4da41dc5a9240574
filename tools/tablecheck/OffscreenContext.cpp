/*
 * Makes a small Mesa context current for the object's lifetime; if creating it or making it
 * current fails, nothing is thrown and only isCurrent() tells, so ask it before any GL call.
 */
#include "tools/tablecheck/OffscreenContext.h"

#include <GL/osmesa.h>

#include <cstdlib>

OffscreenContext::OffscreenContext() {
    // Nothing is drawn: the renderer needs no threads of its own.
    setenv("LP_NUM_THREADS", "0", 0);
    OSMesaContext made = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (made == nullptr) return;
    context = made;
    current = OSMesaMakeCurrent(made, pixels, GL_UNSIGNED_BYTE, kSide, kSide) == GL_TRUE;
    if (!current) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

OffscreenContext::~OffscreenContext() {
    if (context != nullptr) OSMesaDestroyContext(static_cast<OSMesaContext>(context));
}
