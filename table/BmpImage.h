#pragma once
// Decoding the uncompressed 24-bit BMP files that materials name as textures. The
// decoder only looks at bytes (no files, no GL), so any input can be thrown at it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct BmpImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height RGB triples, bottom row first, no row padding
};

// The image in `bytes`: width and height at offsets 18 and 22, one colour plane
// (offset 26), 24 bits per pixel (offset 28), pixels packed from byte 54 in blue,
// green, red order. Nothing else of the header is read. On failure returns nothing
// and sets `problem` to one line (no line end) naming `name`.
std::optional<BmpImage> decodeBmp(std::span<const std::uint8_t> bytes, std::string_view name, std::string& problem);
