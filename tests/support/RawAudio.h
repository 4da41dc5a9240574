#pragma once
// What SDL's disk audio driver wrote: 16-bit little-endian samples, channels interleaved.

#include <cstdint>
#include <filesystem>
#include <vector>

inline constexpr int kRawAudioBytesPerSample = 2;

// Every whole sample of the file; empty when it cannot be read.
std::vector<std::int16_t> readRawAudio(const std::filesystem::path& file);

// The loudest sample (absolute) from sample `from` up to, not including, `to`.
int loudestSample(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to);
