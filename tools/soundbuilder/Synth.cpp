/*
 * Builds sounds by mixing layers into a vector of samples. silence() fixes the length first, since
 * addTone() and addNoise() only add onto samples that are already there and stop at the end. Each
 * layer gets its loudness from its own EnvelopeWalk, read once per sample. fadeOut() and
 * makeLoop() then treat the ends, and normalise() belongs last because mixing, fading and
 * repitching all change the loudest sample.
 */
#include "tools/soundbuilder/Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
constexpr double kPi = 3.14159265358979323846;

// The decay's fall per sample: 1 - 1 / (decay * rate), close to exp(-1 / (decay * rate)).
double fallPerSample(double decaySeconds) { return 1.0 - 1.0 / (decaySeconds * kSampleRate); }

// Drops the fraction: 0.09 s is 1984.5 samples and gives 1984. Seconds must not be negative, as
// the result is unsigned.
std::size_t sampleAt(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }

// Steps through an envelope one sample at a time.
class EnvelopeWalk {
public:
    explicit EnvelopeWalk(const Envelope& envelope)
        : attackSamples(envelope.attack * kSampleRate),
          holdEnd(attackSamples + envelope.hold * kSampleRate),
          fall(fallPerSample(envelope.decay)) {}

    // With an attack of 0 the first test fails at once, so the division by attackSamples never
    // sees a zero. The level starts to fall only once attack and hold are over.
    double next() {
        const double at = static_cast<double>(index++);
        if (at < attackSamples) return at / attackSamples;
        if (at < holdEnd) return 1.0;
        level *= fall;
        return level;
    }

private:
    double attackSamples;
    double holdEnd;
    double fall;
    double level = 1.0;
    std::int64_t index = 0;
};
}  // namespace

// Taylor series to the 13th power on [-pi/2, pi/2], where its error stays below 1e-9;
// the rest of the turn is folded onto that range.
double sine(double turns) {
    double t = turns - std::floor(turns + 0.5);   // -0.5 to 0.5
    // Mirrors the outer quarters inwards, as sin(pi - x) = sin(x): 0.4 turns becomes 0.1, which
    // has the same sine.
    if (t > 0.25) t = 0.5 - t;
    if (t < -0.25) t = -0.5 - t;
    const double x = 2.0 * kPi * t;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 3; n <= 13; n += 2) {
        // Each term comes from the one before: for n = 3, x turns into -x^3 / (2 * 3).
        term = -term * x2 / static_cast<double>((n - 1) * n);
        sum += term;
    }
    return sum;
}

// xorshift32: a 32-bit state stepped by shifts and exclusive ors.
double Noise::next() {
    // The state is never 0: the constructor replaces a zero seed, and these steps cannot turn
    // another value into 0, where the sequence would stick.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
}

Samples silence(double seconds) { return Samples(sampleAt(seconds), 0.0); }

void addTone(Samples& sound, double at, double fromHz, double toHz, double amplitude, const Envelope& envelope) {
    const std::size_t start = sampleAt(at);
    // Without this the unsigned subtraction below would wrap round for a start beyond the end.
    if (start >= sound.size()) return;
    const double length = static_cast<double>(sound.size() - start);
    EnvelopeWalk walk(envelope);
    double phase = 0.0;
    for (std::size_t i = start; i < sound.size(); ++i) {
        const double along = static_cast<double>(i - start) / length;
        const double hz = fromHz + (toHz - fromHz) * along;
        sound[i] += amplitude * walk.next() * sine(phase);
        // The phase is summed step by step, so a gliding pitch bends the wave without jumps.
        // Keeping only the fraction of a turn holds its precision over long sounds.
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
    }
}

void addNoise(Samples& sound, double at, Noise& noise, double smoothing, double amplitude, const Envelope& envelope) {
    EnvelopeWalk walk(envelope);
    double filtered = 0.0;
    for (std::size_t i = sampleAt(at); i < sound.size(); ++i) {
        filtered += smoothing * (noise.next() - filtered);
        sound[i] += amplitude * walk.next() * filtered;
    }
}

void normalise(Samples& sound, double peak) {
    double loudest = 0.0;
    for (double sample : sound) loudest = std::fmax(loudest, std::fabs(sample));
    // An empty or silent sound has no peak to divide by and stays as it is.
    if (loudest == 0.0) return;
    const double scale = peak / loudest;
    for (double& sample : sound) sample *= scale;
}

void fadeOut(Samples& sound, double seconds) {
    const std::size_t fade = std::min(sampleAt(seconds), sound.size());
    const std::size_t start = sound.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        // For 220 samples the factors run from 220/220 down to 1/220.
        sound[start + i] *= static_cast<double>(fade - i) / static_cast<double>(fade);
    }
}

void makeLoop(Samples& sound, double seconds) {
    const std::size_t overlap = sampleAt(seconds);
    // With an overlap of more than half, the loop below would read tail samples it has already
    // overwritten.
    if (overlap == 0 || 2 * overlap > sound.size()) return;
    const std::size_t kept = sound.size() - overlap;
    for (std::size_t i = 0; i < overlap; ++i) {
        const double in = static_cast<double>(i) / static_cast<double>(overlap);
        // At i = 0 this is exactly sound[kept], the sample that used to follow the new last one,
        // so the seam runs on smoothly. 9922 samples with an overlap of 1102 leave 8820.
        sound[i] = in * sound[i] + (1.0 - in) * sound[kept + i];
    }
    sound.resize(kept);
}

Samples repitchLoop(const Samples& loop, double pitch) {
    if (loop.empty()) return {};
    // The pitch must be above 0. At 1.45, 8820 samples become 6083, and the step is then worked
    // out from that rounded length, so the reading ends exactly at the loop's end.
    const auto length = static_cast<std::size_t>(std::floor(static_cast<double>(loop.size()) / pitch + 0.5));
    const double step = static_cast<double>(loop.size()) / static_cast<double>(length);
    Samples sound(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto before = static_cast<std::size_t>(std::floor(at));
        const double between = at - static_cast<double>(before);
        // The remainder lets the last sample blend towards the first one.
        const double next = loop[(before + 1) % loop.size()];
        sound[i] = loop[before % loop.size()] + between * (next - loop[before % loop.size()]);
    }
    return sound;
}

}  // namespace synth
