#pragma once
// The game's desktop icon: a silver ball over the lower end of a deep blue playfield,
// between two cream flippers, on a transparent ground.

#include <cstdint>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< red, green, blue, alpha per pixel, top row first
};

// The icon at size x size pixels (size at least 16).
RgbaImage paintIcon(int size);
