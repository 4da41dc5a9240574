#include "platform/WavCheck.h"

#include <cstring>
#include <string_view>

namespace {
constexpr std::size_t kRiffHeaderBytes = 12;   // "RIFF", its size, "WAVE"
constexpr std::size_t kChunkHeaderBytes = 8;   // an id and a size
constexpr std::size_t kFormatBytes = 16;       // the PCM format's fields
constexpr std::size_t kChannelsOffset = 2;
constexpr std::size_t kRateOffset = 4;
constexpr std::size_t kBitsOffset = 14;

// What the mixer takes: SDL's converter handles these, and every shipped sound is one.
constexpr std::uint32_t kMinRate = 8000;
constexpr std::uint32_t kMaxRate = 192000;
constexpr int kMaxChannels = 2;
// The shipped sounds take a few hundred kilobytes once converted, the longest of them
// under 200 kB: a sound of 8 MiB plays for 47 s at 44.1 kHz in 16-bit stereo.
constexpr std::uint64_t kMaxConvertedBytes = std::uint64_t{8} << 20;

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

bool isId(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view id) {
    return std::memcmp(bytes.data() + offset, id.data(), id.size()) == 0;
}

bool isSampleSize(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Finds the format and data chunks; false with problem set when either is missing or
// broken.
bool readChunks(std::span<const std::uint8_t> bytes, WavFormat& format, std::string& problem) {
    bool haveFormat = false;
    bool haveData = false;
    for (std::uint64_t at = kRiffHeaderBytes; at + kChunkHeaderBytes <= bytes.size() && !(haveFormat && haveData);) {
        const std::size_t chunk = static_cast<std::size_t>(at);
        const std::uint64_t size = littleEndian(bytes, chunk + 4, 4);
        const std::uint64_t body = at + kChunkHeaderBytes;
        const std::uint64_t held = bytes.size() - body;
        if (isId(bytes, chunk, "fmt ") && !haveFormat) {
            if (size < kFormatBytes || held < kFormatBytes) {
                problem = "its format chunk is short";
                return false;
            }
            const std::size_t fields = static_cast<std::size_t>(body);
            format.channels = static_cast<int>(littleEndian(bytes, fields + kChannelsOffset, 2));
            format.rate = littleEndian(bytes, fields + kRateOffset, 4);
            format.bitsPerSample = static_cast<int>(littleEndian(bytes, fields + kBitsOffset, 2));
            haveFormat = true;
        } else if (isId(bytes, chunk, "data") && !haveData) {
            if (size > held) {
                problem = "its data claims " + std::to_string(size) + " bytes, the file holds " + std::to_string(held);
                return false;
            }
            format.dataBytes = size;
            haveData = true;
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFormat) problem = "it has no format chunk";
    if (haveFormat && !haveData) problem = "it has no data chunk";
    return haveFormat && haveData;
}

// The bytes the sound takes once converted for the device.
std::uint64_t convertedBytes(const WavFormat& format, const MixerDevice& device) {
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(format.channels) * (format.bitsPerSample / 8);
    const std::uint64_t frames = format.dataBytes / frameBytes;
    // Below 2^32 frames, rates below 2^18 and frames of a few bytes: no overflow.
    const std::uint64_t deviceFrames = (frames * static_cast<std::uint64_t>(device.rate) + format.rate - 1) / format.rate;
    return deviceFrames * static_cast<std::uint64_t>(device.channels * device.bytesPerSample);
}
}  // namespace

std::optional<WavFormat> checkWav(std::span<const std::uint8_t> bytes, const MixerDevice& device,
                                  std::string& problem) {
    if (bytes.size() < kRiffHeaderBytes || !isId(bytes, 0, "RIFF") || !isId(bytes, 8, "WAVE")) {
        problem = "it is not a RIFF WAVE file";
        return std::nullopt;
    }
    WavFormat format;
    if (!readChunks(bytes, format, problem)) return std::nullopt;
    if (format.rate < kMinRate || format.rate > kMaxRate) {
        problem = std::to_string(format.rate) + " Hz, where the mixer takes 8000 to 192000";
        return std::nullopt;
    }
    if (format.channels < 1 || format.channels > kMaxChannels) {
        problem = std::to_string(format.channels) + " channels, where the mixer takes 1 or 2";
        return std::nullopt;
    }
    if (!isSampleSize(format.bitsPerSample)) {
        problem = std::to_string(format.bitsPerSample) + " bits a sample, where the mixer takes 8, 16, 24 or 32";
        return std::nullopt;
    }
    const std::uint64_t converted = convertedBytes(format, device);
    if (converted > kMaxConvertedBytes) {
        problem = std::to_string(converted) + " bytes once converted, more than a sound may take";
        return std::nullopt;
    }
    return format;
}
