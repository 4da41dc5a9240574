/*
 * Loads a texture from disk in stages: open, header, size check, allocation, then the pixel rows.
 * Header parsing, the fit check, allocation and the channel swap come from BmpImage, so a file
 * read here meets the same rules as bytes given to decodeBmp. Each stage runs only when the one
 * before it succeeded.
 */
#include "table/BmpFile.h"

#include <cerrno>
#include <cstring>
#include <span>

#include "platform/RegularFile.h"

namespace {
std::span<const std::uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Takes its reason from errno, so it must be called right after the failed read, before another
// call can change errno; zero is reported as an early end.
std::string readFailure(const std::string& fileName) {
    return "Texture " + fileName + " cannot be read: " + (errno == 0 ? "it ended early" : std::strerror(errno));
}
}  // namespace

std::optional<BmpImage> readBmpFile(const std::string& fileName, std::string& problem) {
    problem.clear();
    RegularFile file;
    switch (file.open(fileName.c_str())) {
    case FileOpen::opened: break;
    case FileOpen::missing: return std::nullopt;
    case FileOpen::notRegular:
    case FileOpen::unreadable: problem = "Texture " + fileName + " cannot be read: " + file.problem(); return std::nullopt;
    }
    std::string header;
    std::uint64_t fileBytes = 0;
    if (!file.read(kBmpHeaderBytes, header) || !file.size(fileBytes)) {
        problem = readFailure(fileName);
        return std::nullopt;
    }
    // The pixels must lie inside the file, wherever the header says they start: only
    // they are read, row by row into the image, and nothing between them and the header.
    const std::optional<BmpPixelLayout> layout = readBmpHeader(asBytes(header), fileName, problem);
    if (!layout || !bmpPixelsFit(*layout, fileBytes, fileName, problem)) return std::nullopt;
    std::optional<BmpImage> image = allocateBmpImage(*layout, problem);
    if (!image) return std::nullopt;
    std::uint8_t* out = image->pixels.data();
    for (std::int32_t row = 0; row < layout->height; ++row, out += layout->rowBytes) {
        // The file steps by rowStride, the image by rowBytes, which drops the padding. At width 5
        // and pixelOffset 54, row 2 is read from 54 + 2 * 16 = 86 and lands at image byte 30.
        const std::uint64_t at = layout->pixelOffset + layout->rowStride * static_cast<std::uint64_t>(row);
        if (!file.readAt(at, out, static_cast<std::size_t>(layout->rowBytes))) {
            problem = readFailure(fileName);
            return std::nullopt;
        }
        swapBlueAndRed(out, layout->rowBytes);
    }
    return image;
}
