#pragma once
// The sound builder's instruments. Everything is made of the four basic operations
// of double precision in a fixed order (the sine is our own polynomial, the noise an
// integer generator), so a build writes the same bytes on every machine.

#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 22050;   // Hz; plenty for table noises, and half the size of 44.1 kHz

using Samples = std::vector<double>;

// sin(2 pi turns).
double sine(double turns);

// White noise from -1 to 1, the same sequence for the same seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed == 0 ? 1 : seed) {}
    double next();

private:
    std::uint32_t state;
};

// Loudness over time: a straight rise over `attack` seconds, full for `hold` seconds,
// then a fall that halves about every 0.7 * `decay` seconds.
struct Envelope {
    double attack = 0.001;
    double hold = 0.0;
    double decay = 0.05;
};

// A sound of `seconds`, all silence.
Samples silence(double seconds);

// Adds a sine that glides from `fromHz` to `toHz` over the rest of the sound, starting
// `at` seconds in.
void addTone(Samples& sound, double at, double fromHz, double toHz, double amplitude, const Envelope& envelope);

// Adds noise through a one-pole low-pass filter: `smoothing` from 0 (dull) to 1 (bright).
void addNoise(Samples& sound, double at, Noise& noise, double smoothing, double amplitude, const Envelope& envelope);

// Scales the sound so that its loudest sample is `peak`.
void normalise(Samples& sound, double peak);

// Fades the sound out over its last `seconds`, so that a ringing tail ends without a click.
void fadeOut(Samples& sound, double seconds);

// Fades the sound's last `seconds` into its start and drops them, so it loops without a click.
void makeLoop(Samples& sound, double seconds);

// The loop played `pitch` times as fast (2: an octave up), still a loop: its length is
// rounded to whole samples and read through in exactly that many steps.
Samples repitchLoop(const Samples& loop, double pitch);

}  // namespace synth
