// Feeds arbitrary bytes to the BMP decoder, and through a file to the texture file
// reader. Besides the sanitizers' checks, a decoded image must hold exactly width x
// height RGB triples, a refusal must say why in one line, and reading the bytes from a
// file (header first, then no further than the announced pixels) must give exactly
// what decoding them whole gives.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "table/BmpFile.h"
#include "table/BmpImage.h"

namespace {

constexpr std::size_t kBytesPerPixel = 3;

bool isWellFormed(const BmpImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * kBytesPerPixel;
}

bool isOneLine(const std::string& problem) { return !problem.empty() && problem.find('\n') == std::string::npos; }

void removeInputFile();

// One file per fuzzing process, rewritten for every input and removed at exit.
const std::string& inputFile() {
    static const std::string name = [] {
        std::atexit(removeInputFile);
        return "/tmp/fuzz_bmp_decoder." + std::to_string(getpid()) + ".bmp";
    }();
    return name;
}

void removeInputFile() { std::remove(inputFile().c_str()); }

bool writeInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(inputFile().c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = inputFile();
    std::string problem;
    const auto image = decodeBmp(std::span<const std::uint8_t>(data, size), name, problem);
    if (image ? !isWellFormed(*image) : !isOneLine(problem)) std::abort();

    if (!writeInput(data, size)) std::abort();
    std::string fileProblem;
    const auto fromFile = readBmpFile(name, fileProblem);
    if (fromFile.has_value() != image.has_value() || fileProblem != problem) std::abort();
    if (image && (fromFile->width != image->width || fromFile->height != image->height ||
                  fromFile->pixels != image->pixels)) {
        std::abort();
    }
    return 0;
}
