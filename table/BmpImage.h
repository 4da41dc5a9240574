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

// The header's fixed part: the file header (14 bytes) and the 40-byte information
// header every Windows BMP starts with; later header versions only add to it.
inline constexpr std::size_t kBmpHeaderBytes = 54;

// How many bytes from the start of the file the image in it takes, read from its
// header (the first kBmpHeaderBytes of `bytes`): the pixel offset (bytes 10 to 13)
// and the rows the width and height announce, each padded to four bytes. Checks the
// header as decodeBmp does; on a refused header returns nothing and sets `problem` to
// one line (no line end) naming `name`.
std::optional<std::uint64_t> bmpBytesNeeded(std::span<const std::uint8_t> bytes, std::string_view name,
                                             std::string& problem);

// The image in `bytes`: a bottom-up, uncompressed image of one colour plane and 24
// bits per pixel, whose rows of blue, green, red triples start at the pixel offset
// and are each padded to a multiple of four bytes. Compressed, indexed and top-down
// images and headers older than the 40-byte one are refused. On failure returns
// nothing and sets `problem` to one line (no line end) naming `name`.
std::optional<BmpImage> decodeBmp(std::span<const std::uint8_t> bytes, std::string_view name, std::string& problem);
