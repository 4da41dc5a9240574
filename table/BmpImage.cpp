#include "table/BmpImage.h"

#include <new>

namespace {

constexpr std::size_t kWidthOffset = 18;
constexpr std::size_t kHeightOffset = 22;
constexpr std::size_t kPlanesOffset = 26;
constexpr std::size_t kBitsPerPixelOffset = 28;
constexpr std::size_t kPixelOffset = 54;  // the pixels always start here
constexpr std::size_t kBytesPerPixel = 3;

// No texture of the table comes near this (a 16384 x 16384 image is 768 MiB): a
// larger claimed size is a broken header, refused before anything is allocated.
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{768} << 20;

std::uint32_t readLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

std::int32_t readInt32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(readLittleEndian(bytes, offset, 4));
}

int readUint16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<int>(readLittleEndian(bytes, offset, 2));
}

std::string sizeText(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::optional<BmpImage> decodeBmp(std::span<const std::uint8_t> bytes, std::string_view name, std::string& problem) {
    const std::string file(name);
    if (bytes.size() < kPixelOffset) {
        problem = "Header from " + file + " is short: " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
    const std::int32_t width = readInt32(bytes, kWidthOffset);
    const std::int32_t height = readInt32(bytes, kHeightOffset);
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
    // A top-down image stores a negative height; the game's textures are bottom-up.
    if (width <= 0 || height <= 0) {
        problem = "Size from " + file + " is not positive: " + sizeText(width, height);
        return std::nullopt;
    }
    // Below 2^31 each, so the product cannot overflow 64 bits.
    const std::uint64_t pixelBytes =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * kBytesPerPixel;
    if (pixelBytes > kMaxPixelBytes) {
        problem = "Size from " + file + " is too large: " + sizeText(width, height);
        return std::nullopt;
    }
    if (bytes.size() - kPixelOffset < pixelBytes) {
        problem = "Pixels from " + file + " are short: " + std::to_string(bytes.size() - kPixelOffset) + " of " +
                  std::to_string(pixelBytes) + " bytes";
        return std::nullopt;
    }

    BmpImage image;
    image.width = width;
    image.height = height;
    try {
        image.pixels.assign(bytes.begin() + kPixelOffset, bytes.begin() + kPixelOffset + static_cast<std::ptrdiff_t>(pixelBytes));
    } catch (const std::bad_alloc&) {
        problem = "Error allocating data.";
        return std::nullopt;
    }
    // Stored blue, green, red: swap to red, green, blue.
    for (std::size_t i = 0; i < image.pixels.size(); i += kBytesPerPixel) std::swap(image.pixels[i], image.pixels[i + 2]);
    return image;
}
