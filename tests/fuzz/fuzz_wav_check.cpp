// Feeds arbitrary bytes to the WAV check that stands before SDL. Besides the
// sanitizers' checks, a taken file must have a format the mixer takes, and a refusal
// must say why in one line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/WavCheck.h"

namespace {
const MixerDevice kDevice{44100, 2, 2};

bool mixerTakes(const WavFormat& format) {
    return format.rate >= 8000 && format.rate <= 192000 && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16 || format.bitsPerSample == 24 ||
            format.bitsPerSample == 32);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto format = checkWav(std::span<const std::uint8_t>(data, size), kDevice, problem);
    if (format && (!mixerTakes(*format) || format->dataBytes > size || !problem.empty())) std::abort();
    if (!format && (problem.empty() || problem.find('\n') != std::string::npos)) std::abort();
    return 0;
}
