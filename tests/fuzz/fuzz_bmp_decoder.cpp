// Feeds arbitrary bytes to the BMP decoder. Besides the sanitizers' checks, a decoded
// image must hold exactly width x height RGB triples, and a refusal must say why in
// one line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "table/BmpImage.h"

namespace {

constexpr std::size_t kBytesPerPixel = 3;

bool isWellFormed(const BmpImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * kBytesPerPixel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto image = decodeBmp(std::span<const std::uint8_t>(data, size), "fuzz.bmp", problem);
    if (image ? !isWellFormed(*image) : (problem.empty() || problem.find('\n') != std::string::npos)) std::abort();
    return 0;
}
