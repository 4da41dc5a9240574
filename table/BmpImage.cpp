/*
 * Turns the bytes of an uncompressed 24-bit BMP into a tightly packed image with red and blue
 * swapped. The header is first reduced to a BmpPixelLayout, and the fit check, the allocation and
 * the row copy then work from that layout alone. Their arithmetic relies on the limits readLayout
 * enforces, so a layout should come from readBmpHeader. decodeBmp runs the whole sequence on bytes
 * in memory, while the separate steps let a caller fetch the rows itself. Failures return nothing
 * or false and leave one line in problem.
 */
#include "table/BmpImage.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Offsets count from the start of the file, not from the info header, which begins at byte 14 with
// its own size.
constexpr std::size_t kPixelOffsetOffset = 10;
constexpr std::size_t kInfoHeaderSizeOffset = 14;
constexpr std::size_t kWidthOffset = 18;
constexpr std::size_t kHeightOffset = 22;
constexpr std::size_t kPlanesOffset = 26;
constexpr std::size_t kBitsPerPixelOffset = 28;
constexpr std::size_t kCompressionOffset = 30;
constexpr std::uint32_t kInfoHeaderBytes = 40;  // the oldest header with these fields where they are
constexpr std::uint32_t kUncompressed = 0;
constexpr std::size_t kBytesPerPixel = 3;
constexpr std::uint64_t kRowAlignment = 4;

// The table's texture is 12 kB; 16 MiB of pixels (2364 x 2364, or 4096 x 1365) is far
// more than an 800 x 600 view shows. The bound keeps what a texture costs, GL's copy and
// its mipmaps included, within the game's own 100 MB or so: a larger claimed size is
// refused before anything is allocated.
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{16} << 20;

// Goes from the last byte down, so the first ends up lowest: 0x36 0x10 gives 0x1036. It does no
// bounds check; the caller must know that offset + size lies inside bytes.
std::uint32_t readLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

// The cast keeps the sign: four 0xFF bytes become -1, which the size check then refuses instead of
// seeing a huge width.
std::int32_t readInt32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(readLittleEndian(bytes, offset, 4));
}

std::uint32_t readUint32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return readLittleEndian(bytes, offset, 4);
}

int readUint16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<int>(readLittleEndian(bytes, offset, 2));
}

std::string sizeText(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The header's checks, in the order a reader meets the fields.
std::optional<BmpPixelLayout> readLayout(std::span<const std::uint8_t> bytes, const std::string& file,
                                         std::string& problem) {
    // This has to come first, since the field readers below index the bytes unchecked.
    if (bytes.size() < kBmpHeaderBytes) {
        problem = "Header from " + file + " is short: " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
    const std::uint32_t infoBytes = readUint32(bytes, kInfoHeaderSizeOffset);
    if (infoBytes < kInfoHeaderBytes) {
        problem = "Header from " + file + " is an old kind: " + std::to_string(infoBytes) + " bytes";
        return std::nullopt;
    }
    BmpPixelLayout layout;
    layout.width = readInt32(bytes, kWidthOffset);
    layout.height = readInt32(bytes, kHeightOffset);
    const int planes = readUint16(bytes, kPlanesOffset);
    if (planes != 1) {
        problem = "Planes from " + file + " is not 1: " + std::to_string(planes);
        return std::nullopt;
    }
    const int bitsPerPixel = readUint16(bytes, kBitsPerPixelOffset);
    if (bitsPerPixel != 24) {
        problem = "Bpp from " + file + " is not 24: " + std::to_string(bitsPerPixel);
        return std::nullopt;
    }
    const std::uint32_t compression = readUint32(bytes, kCompressionOffset);
    if (compression != kUncompressed) {
        problem = "Compression from " + file + " is not 0: " + std::to_string(compression);
        return std::nullopt;
    }
    // A top-down image stores a negative height; the game's textures are bottom-up.
    if (layout.width <= 0 || layout.height <= 0) {
        problem = "Size from " + file + " is not positive: " + sizeText(layout.width, layout.height);
        return std::nullopt;
    }
    // Below 2^31 each, so no product here can overflow 64 bits.
    layout.rowBytes = static_cast<std::uint64_t>(layout.width) * kBytesPerPixel;
    // Rounds up to the next multiple of 4: width 5 has 15 bytes and a stride of 16, while width 4
    // has 12 and needs no padding.
    layout.rowStride = (layout.rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    // The padded size is compared, so the packed image, never larger, is bounded too. A 2364 x
    // 2364 image takes 7092 * 2364 = 16765488 bytes and passes; 2365 x 2365 has a stride of 7096,
    // takes 16782040 and is refused.
    if (layout.rowStride * static_cast<std::uint64_t>(layout.height) > kMaxPixelBytes) {
        problem = "Size from " + file + " is too large: " + sizeText(layout.width, layout.height);
        return std::nullopt;
    }
    layout.pixelOffset = readUint32(bytes, kPixelOffsetOffset);
    // With a 40-byte info header the pixels may start at byte 54 at the earliest; a larger offset
    // is accepted and leaves a gap that is skipped.
    if (layout.pixelOffset < kInfoHeaderSizeOffset + infoBytes) {
        problem = "Pixel offset from " + file + " is inside the header: " + std::to_string(layout.pixelOffset);
        return std::nullopt;
    }
    // The last row's padding may be missing: nothing is read from it.
    layout.imageBytes = layout.rowStride * static_cast<std::uint64_t>(layout.height - 1) + layout.rowBytes;
    return layout;
}

}  // namespace

std::optional<BmpPixelLayout> readBmpHeader(std::span<const std::uint8_t> bytes, std::string_view name,
                                            std::string& problem) {
    return readLayout(bytes, std::string(name), problem);
}

// An offset at or past the end counts as 0 bytes available, because the unsigned subtraction would
// otherwise wrap to a huge number. For a 5 x 2 image imageBytes is 16 + 15 = 31, so with
// pixelOffset 54 a file of 85 bytes is just enough.
bool bmpPixelsFit(const BmpPixelLayout& layout, std::uint64_t fileBytes, std::string_view name, std::string& problem) {
    const std::uint64_t available = fileBytes > layout.pixelOffset ? fileBytes - layout.pixelOffset : 0;
    if (available >= layout.imageBytes) return true;
    problem = "Pixels from " + std::string(name) + " are short: " + std::to_string(available) + " of " +
              std::to_string(layout.imageBytes) + " bytes";
    return false;
}

std::optional<BmpImage> allocateBmpImage(const BmpPixelLayout& layout, std::string& problem) {
    BmpImage image;
    image.width = layout.width;
    image.height = layout.height;
    try {
        // Sized by rowBytes, not rowStride, since the image holds no padding: 5 x 2 takes 30
        // bytes.
        image.pixels.resize(layout.rowBytes * static_cast<std::uint64_t>(layout.height));
    } catch (const std::bad_alloc&) {
        problem = "Error allocating data.";
        return std::nullopt;
    }
    return image;
}

// Works in place on whole pixels. rowBytes must be a multiple of 3, as width * 3 is, or the last
// step would touch bytes past the row.
void swapBlueAndRed(std::uint8_t* row, std::uint64_t rowBytes) {
    for (std::uint64_t i = 0; i < rowBytes; i += kBytesPerPixel) std::swap(row[i], row[i + 2]);
}

std::optional<BmpImage> decodeBmp(std::span<const std::uint8_t> bytes, std::string_view name, std::string& problem) {
    const std::optional<BmpPixelLayout> layout = readBmpHeader(bytes, name, problem);
    // The fit check must pass before the copy loop, which takes pointers into bytes without
    // checking them again.
    if (!layout || !bmpPixelsFit(*layout, bytes.size(), name, problem)) return std::nullopt;
    std::optional<BmpImage> image = allocateBmpImage(*layout, problem);
    if (!image) return std::nullopt;
    // Rows are packed for GL.
    std::uint8_t* out = image->pixels.data();
    for (std::int32_t row = 0; row < layout->height; ++row, out += layout->rowBytes) {
        const std::uint8_t* in = bytes.data() + layout->pixelOffset + layout->rowStride * static_cast<std::uint64_t>(row);
        std::copy(in, in + layout->rowBytes, out);
        swapBlueAndRed(out, layout->rowBytes);
    }
    return image;
}
