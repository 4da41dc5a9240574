#pragma once
// WAV files: 16-bit PCM, one channel, the builder's sample rate.

#include <string>

#include "tools/soundbuilder/Synth.h"

// The whole file: header and samples, little-endian whatever the machine. Samples
// beyond -1 to 1 are clipped; each is rounded to the nearest step.
std::string encodeWave(const synth::Samples& samples);
