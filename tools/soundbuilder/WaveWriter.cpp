/*
 * Encodes samples as a WAV file in memory: encodeWave() appends a 44-byte header and then the
 * samples, byte by byte through put16() and put32().
 */
#include "tools/soundbuilder/WaveWriter.h"

#include <cmath>
#include <cstdint>

namespace {
constexpr int kBitsPerSample = 16;
constexpr int kChannels = 1;
constexpr int kBytesPerFrame = kChannels * kBitsPerSample / 8;
constexpr std::uint32_t kFormatChunkBytes = 16;
constexpr std::uint16_t kPcmFormat = 1;
constexpr double kFullScale = 32767.0;

void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

// Adding a half before floor rounds to the nearest step: 0.5 gives 16384, and -1 gives -32767, so
// -32768 never occurs.
std::int16_t quantise(double sample) {
    const double clipped = std::fmin(1.0, std::fmax(-1.0, sample));
    return static_cast<std::int16_t>(std::floor(clipped * kFullScale + 0.5));
}
}  // namespace

std::string encodeWave(const synth::Samples& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerFrame);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The size leaves out the 8 bytes of the "RIFF" tag and of this field: 44 - 8 = 36.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, kFormatChunkBytes);
    put16(out, kPcmFormat);
    put16(out, kChannels);
    put32(out, synth::kSampleRate);
    put32(out, synth::kSampleRate * kBytesPerFrame);
    put16(out, kBytesPerFrame);
    put16(out, kBitsPerSample);
    out += "data";
    put32(out, dataBytes);
    // The cast to unsigned keeps the bit pattern, so -1 is written as FF FF.
    for (double sample : samples) put16(out, static_cast<std::uint16_t>(quantise(sample)));
    return out;
}
