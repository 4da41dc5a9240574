/*
 * Keeps one display record for the whole process, built on the first call.
 */
#include "app/Display.h"

#include <GL/gl.h>

Display& Display::instance() {
    static Display display;
    return display;
}

void Display::setViewport(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    glViewport(0, 0, width, height);
}
