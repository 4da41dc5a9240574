/*
 * Copies a window's pixels over a display connection of its own, scaling each colour channel to a
 * byte by the image's masks.
 */
#include "support/WindowImage.h"

#include <X11/Xutil.h>

namespace {
// The share of one colour channel in a pixel value, scaled to 0..255.
unsigned char channel(unsigned long value, unsigned long mask) {
    // Without a set bit the loop below would find no end.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) ++shift;
    const unsigned long maximum = mask >> shift;
    // Mask 0xF800 gives shift 11 and maximum 31, so a channel value of 16 becomes 16 * 255 / 31 =
    // 131.
    return static_cast<unsigned char>(((value & mask) >> shift) * 255UL / maximum);
}
}  // namespace

WindowImage::WindowImage(const std::string& display, Window window) {
    ::Display* connection = XOpenDisplay(display.c_str());
    // On this and each later failure the size stays 0 by 0 and `pixels` stays empty, which is what
    // empty() reports.
    if (connection == nullptr) return;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(connection, window, &attributes) != 0) {
        XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image != nullptr) {
            columns = attributes.width;
            rows = attributes.height;
            pixels.resize(static_cast<std::size_t>(columns * rows));
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < columns; ++x) {
                    const unsigned long value = XGetPixel(image, x, y);
                    pixels[static_cast<std::size_t>(y * columns + x)] = {
                        channel(value, image->red_mask), channel(value, image->green_mask),
                        channel(value, image->blue_mask)};
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(connection);
}
