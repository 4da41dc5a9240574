#pragma once
// The game's own look at a WAV file before SDL sees it. SDL converts every sound to
// the device's format as it loads it, and a file that is small on disk may claim a
// format that takes hundreds of megabytes once converted (8-bit mono at 1 Hz), or
// one whose converted size overflows SDL's own arithmetic. Only the RIFF chunks are
// read here, bounded by the bytes given; nothing is allocated.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct WavFormat {
    std::uint32_t rate = 0;        ///< frames a second
    int channels = 0;
    int bitsPerSample = 0;
    std::uint64_t dataBytes = 0;   ///< the samples' bytes in the data chunk
};

// The device the mixer converts every sound to.
struct MixerDevice {
    int rate = 0;             ///< frames a second
    int channels = 0;
    int bytesPerSample = 0;
};

// The file's format when the mixer takes it: 8 to 192 kHz, one or two channels, 8, 16,
// 24 or 32 bits a sample, its data inside the file, and at most 8 MiB once converted
// for the device. Otherwise nothing, and problem says why (words, no line end).
std::optional<WavFormat> checkWav(std::span<const std::uint8_t> bytes, const MixerDevice& device,
                                  std::string& problem);
