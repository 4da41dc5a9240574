/*
 * Turns an RGB image held in memory into the bytes of a BMP file. The two headers are appended
 * field by field through one little-endian helper, so their order in the code is their layout in
 * the file. The pixels follow, read from the image's last row back to its first.
 */
#include "tools/tablebuilder/BitmapWriter.h"

#include <stdexcept>

namespace {
// Sizes of the two headers of a plain BMP: the file header and the information block.
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
// 72 dots per inch, written as pixels per metre.
constexpr std::uint32_t kPixelsPerMetre = 2835;

// Works by shifting, so the machine's own byte order has no effect: 54 in 4 bytes becomes 54, 0,
// 0, 0.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}
}  // namespace

std::string encodeBitmap(const RgbImage& image) {
    // BMP rows are padded to 4 bytes. A width of 4 gives 12 bytes and needs no filler, while 6
    // would give 18 and need two more.
    if (image.width <= 0 || image.height <= 0 || image.width % 4 != 0) {
        throw std::invalid_argument("texture width must be a positive multiple of 4");
    }
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    const std::uint32_t pixelBytes = width * height * 3;
    std::string out;
    out += "BM";
    // For a 4 x 2 image this is 14 + 40 + 24 = 78.
    putLittleEndian(out, kFileHeaderBytes + kInfoHeaderBytes + pixelBytes, 4);
    putLittleEndian(out, 0, 4);  // reserved
    putLittleEndian(out, kFileHeaderBytes + kInfoHeaderBytes, 4);
    putLittleEndian(out, kInfoHeaderBytes, 4);
    putLittleEndian(out, width, 4);
    putLittleEndian(out, height, 4);
    putLittleEndian(out, 1, 2);  // colour planes
    putLittleEndian(out, kBitsPerPixel, 2);
    putLittleEndian(out, 0, 4);  // no compression
    putLittleEndian(out, pixelBytes, 4);
    putLittleEndian(out, kPixelsPerMetre, 4);
    putLittleEndian(out, kPixelsPerMetre, 4);
    putLittleEndian(out, 0, 4);  // colours in the palette
    putLittleEndian(out, 0, 4);  // important colours
    // The test comes before the decrement, so the unsigned row runs from height - 1 down to 0 and
    // then stops.
    for (std::uint32_t row = height; row-- > 0;) {
        for (std::uint32_t column = 0; column < width; ++column) {
            const std::size_t at = (static_cast<std::size_t>(row) * width + column) * 3;
            out.push_back(static_cast<char>(image.rgb[at + 2]));
            out.push_back(static_cast<char>(image.rgb[at + 1]));
            out.push_back(static_cast<char>(image.rgb[at]));
        }
    }
    return out;
}
