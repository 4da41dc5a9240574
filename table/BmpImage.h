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

// Where an image's pixels lie in its file, as its header says.
struct BmpPixelLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint64_t pixelOffset = 0;   ///< where the first (bottom) row starts
    std::uint64_t rowBytes = 0;      ///< 3 * width, the pixels of one row
    std::uint64_t rowStride = 0;     ///< rowBytes padded to four bytes
    std::uint64_t imageBytes = 0;    ///< from the first row's start to the last row's last pixel
};

// The layout the header (the first kBmpHeaderBytes of `bytes`) gives, checked as
// decodeBmp checks it; on a refused header returns nothing and sets `problem` to one
// line (no line end) naming `name`.
std::optional<BmpPixelLayout> readBmpHeader(std::span<const std::uint8_t> bytes, std::string_view name,
                                            std::string& problem);

// Whether a file of fileBytes bytes holds all the pixels of the layout after its
// pixel offset; when not, sets `problem` to one line naming `name`.
bool bmpPixelsFit(const BmpPixelLayout& layout, std::uint64_t fileBytes, std::string_view name, std::string& problem);

// An image of the layout's size with room for its pixels, or nothing with "Error
// allocating data." in `problem` when there is not the memory for it.
std::optional<BmpImage> allocateBmpImage(const BmpPixelLayout& layout, std::string& problem);

// Turns a row of blue, green, red triples into red, green, blue ones, in place.
void swapBlueAndRed(std::uint8_t* row, std::uint64_t rowBytes);

// The image in `bytes`: a bottom-up, uncompressed image of one colour plane and 24
// bits per pixel, whose rows of blue, green, red triples start at the pixel offset
// and are each padded to a multiple of four bytes. Compressed, indexed and top-down
// images and headers older than the 40-byte one are refused. On failure returns
// nothing and sets `problem` to one line (no line end) naming `name`.
std::optional<BmpImage> decodeBmp(std::span<const std::uint8_t> bytes, std::string_view name, std::string& problem);
