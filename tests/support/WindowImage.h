#pragma once
// What an X window shows, read back from the X server (Xlib's XGetImage): the real
// pixels a player sees.

#include <X11/Xlib.h>

#include <string>
#include <vector>

struct Pixel {
    unsigned char r = 0, g = 0, b = 0;
};

class WindowImage {
public:
    // Captures the window on the display (for example ":12"); empty when it cannot.
    WindowImage(const std::string& display, Window window);

    bool empty() const { return pixels.empty(); }
    int width() const { return columns; }
    int height() const { return rows; }
    // x from the left, y from the top.
    Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y * columns + x)]; }

    // How many pixels of the rectangle satisfy the test.
    template <typename Test>
    int count(int left, int top, int right, int bottom, Test test) const {
        int found = 0;
        for (int y = top; y < bottom && y < rows; ++y) {
            for (int x = left; x < right && x < columns; ++x) found += test(at(x, y)) ? 1 : 0;
        }
        return found;
    }

private:
    int columns = 0;
    int rows = 0;
    std::vector<Pixel> pixels;
};
