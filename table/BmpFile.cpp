/*
 * Loads a texture in two bounded reads: the fixed header gives the total size, the second read
 * asks for just the rest, and decodeBmp checks the header again before it unpacks the pixels.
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
    std::string bytes;
    if (!file.read(kBmpHeaderBytes, bytes)) {
        problem = "Texture " + fileName + " cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    const std::optional<std::uint64_t> needed = bmpBytesNeeded(asBytes(bytes), fileName, problem);
    if (!needed) return std::nullopt;
    // An accepted pixel offset is at least 54, the size already asked for, so the difference is
    // positive. A 2 x 2 image at offset 54 needs 54 + 8 + 6 = 68 bytes: 14 more.
    if (!file.read(static_cast<std::size_t>(*needed - bytes.size()), bytes)) {
        problem = "Texture " + fileName + " cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    return decodeBmp(asBytes(bytes), fileName, problem);
}
