#pragma once
// Display: the record of the one window and its viewport size.

#include "platform/GlWindow.h"

class Display {
public:
    static Display& instance();

    // Stores the size and sets the GL viewport to it, anchored at the lower left.
    void setViewport(int newWidth, int newHeight);

    GlWindow window;
    int height = 600;
    int width = 800;
};
