#pragma once
// Writes uncompressed 24-bit BMP files, the only image kind the game reads.

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;   ///< a multiple of 4, so rows need no filler bytes
    int height = 0;
    std::vector<std::uint8_t> rgb;  ///< red, green, blue per pixel, top row first
};

// The image as the bytes of a BMP file (bottom row first, blue-green-red).
std::string encodeBitmap(const RgbImage& image);
