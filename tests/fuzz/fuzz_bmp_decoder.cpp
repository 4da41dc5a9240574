// Feeds arbitrary bytes to the BMP decoder, and through a file to the texture file
// reader. Besides the sanitizers' checks, a decoded image must hold exactly width x
// height RGB triples, a refusal must say why in one line, and reading the bytes from a
// file (header first, then no further than the announced pixels) must give exactly
// what decoding them whole gives.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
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

// One file in memory for the whole run, rewritten for every input: nothing is left on
// disk however the fuzzer ends. Its /proc path opens it as a regular file.
int inputDescriptor() {
    static const int descriptor = memfd_create("fuzz_bmp_decoder", 0);
    return descriptor;
}

const std::string& inputFile() {
    static const std::string name = "/proc/self/fd/" + std::to_string(inputDescriptor());
    return name;
}

bool writeInput(const std::uint8_t* data, std::size_t size) {
    const int descriptor = inputDescriptor();
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0) return false;
    return pwrite(descriptor, data, size, 0) == static_cast<ssize_t>(size);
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
