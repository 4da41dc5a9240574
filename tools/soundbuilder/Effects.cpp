#include "tools/soundbuilder/Effects.h"

#include <array>

#include "platform/SoundEffect.h"

namespace {
using synth::addNoise;
using synth::addTone;
using synth::Envelope;
using synth::Noise;
using synth::Samples;

// Every sound peaks a little under full scale; the game's mix sets how loud each plays.
constexpr double kPeak = 0.9;
// But the tilt's buzzer: a held tone has far more energy than the jingles' decaying
// notes, and at their peak it sounds 6 dB louder than they do (over 400 ms, weighted
// as loudness meters weigh it). At this peak it is as loud as the game over.
constexpr double kHeldBuzzerPeak = 0.43;
// Every effect fades out over its last few milliseconds.
constexpr double kFadeOutSeconds = 0.01;

struct Note {
    double at;      ///< seconds
    double hz;
    double decay;   ///< seconds
};

// A bell-like note: the tone and a softer octave above it.
void addNote(Samples& sound, const Note& note, double amplitude) {
    addTone(sound, note.at, note.hz, note.hz, amplitude, {0.004, 0.0, note.decay});
    addTone(sound, note.at, 2 * note.hz, 2 * note.hz, 0.3 * amplitude, {0.004, 0.0, 0.5 * note.decay});
}

Samples tune(double seconds, const std::vector<Note>& notes) {
    Samples sound = synth::silence(seconds);
    for (const Note& note : notes) addNote(sound, note, 1.0);
    return sound;
}

// The flipper's coil slams the bat up: a hard click over a short thump.
Samples flipperUp() {
    Samples sound = synth::silence(0.09);
    Noise noise(11);
    addNoise(sound, 0, noise, 0.5, 1.0, {0.0005, 0.0, 0.012});
    addTone(sound, 0, 180, 90, 0.8, {0.001, 0.0, 0.03});
    addTone(sound, 0, 1100, 1000, 0.3, {0.0005, 0.0, 0.008});
    return sound;
}

// Falling back onto its stop: duller and softer.
Samples flipperDown() {
    Samples sound = synth::silence(0.08);
    Noise noise(12);
    addNoise(sound, 0, noise, 0.25, 0.8, {0.001, 0.0, 0.012});
    addTone(sound, 0, 140, 80, 0.7, {0.001, 0.0, 0.025});
    return sound;
}

// The pop: a falling tone with a click and a metallic ring.
Samples popBumper() {
    Samples sound = synth::silence(0.22);
    Noise noise(13);
    addTone(sound, 0, 700, 250, 1.0, {0.001, 0.0, 0.06});
    addNoise(sound, 0, noise, 0.7, 0.6, {0.0005, 0.0, 0.01});
    addTone(sound, 0, 1450, 1450, 0.25, {0.001, 0.0, 0.08});
    addTone(sound, 0, 2170, 2170, 0.15, {0.001, 0.0, 0.05});
    return sound;
}

// The rubber band's snap: mostly noise over a low body.
Samples slingshot() {
    Samples sound = synth::silence(0.14);
    Noise noise(14);
    addNoise(sound, 0, noise, 0.6, 1.0, {0.0005, 0.0, 0.02});
    addTone(sound, 0, 420, 300, 0.7, {0.001, 0.0, 0.04});
    return sound;
}

// The ball knocking on a wall or a guide.
Samples wallHit() {
    Samples sound = synth::silence(0.07);
    Noise noise(15);
    addNoise(sound, 0, noise, 0.3, 0.8, {0.0005, 0.0, 0.01});
    addTone(sound, 0, 230, 180, 0.6, {0.001, 0.0, 0.02});
    return sound;
}

// The plunger: a thunk, the spring's twang and the whoosh of the ball leaving.
Samples launch() {
    Samples sound = synth::silence(0.4);
    Noise thunk(16);
    Noise whoosh(17);
    addNoise(sound, 0, thunk, 0.6, 0.8, {0.0005, 0.0, 0.008});
    addTone(sound, 0, 110, 70, 0.8, {0.002, 0.0, 0.15});
    addNoise(sound, 0.01, whoosh, 0.2, 0.7, {0.02, 0.0, 0.12});
    return sound;
}

// A bright ding.
Samples target() {
    Samples sound = synth::silence(0.3);
    Noise noise(18);
    addTone(sound, 0, 1320, 1320, 0.8, {0.001, 0.0, 0.09});
    addTone(sound, 0, 2640, 2640, 0.3, {0.001, 0.0, 0.05});
    addNoise(sound, 0, noise, 0.8, 0.3, {0.0005, 0.0, 0.003});
    return sound;
}

// A rising major arpeggio, C E G C.
Samples missionCompleted() {
    return tune(0.7, {{0.0, 523.25, 0.12}, {0.1, 659.25, 0.12}, {0.2, 783.99, 0.12}, {0.3, 1046.5, 0.25}});
}

// The ball running down the drain: a falling tone over a rumble.
Samples hole() {
    Samples sound = synth::silence(0.5);
    Noise noise(19);
    addTone(sound, 0, 420, 90, 0.8, {0.005, 0.0, 0.2});
    addNoise(sound, 0, noise, 0.05, 0.6, {0.01, 0.0, 0.15});
    return sound;
}

// A buzzer: odd harmonics of a low tone, held, then cut.
Samples tilt() {
    Samples sound = synth::silence(0.45);
    const Envelope held{0.005, 0.35, 0.02};
    const std::array<int, 4> harmonics = {1, 3, 5, 7};
    for (int harmonic : harmonics) {
        addTone(sound, 0, 110.0 * harmonic, 110.0 * harmonic, 1.0 / harmonic, held);
    }
    return sound;
}

// A falling minor triad, G E-flat C.
Samples gameOver() { return tune(0.9, {{0.0, 392.0, 0.18}, {0.25, 311.13, 0.18}, {0.5, 261.63, 0.3}}); }

// A short fanfare.
Samples topScore() {
    return tune(0.95, {{0.0, 523.25, 0.08},
                       {0.09, 659.25, 0.08},
                       {0.18, 783.99, 0.08},
                       {0.27, 1046.5, 0.12},
                       {0.45, 783.99, 0.08},
                       {0.55, 1046.5, 0.3}});
}

// The ball rolling: low noise with a rumble, as a loop of 0.4 s that holds a whole
// number of rumble cycles.
Samples rollingLoop() {
    constexpr double kLoopSeconds = 0.4;
    constexpr double kOverlapSeconds = 0.05;
    constexpr double kSmoothing = 0.06;
    constexpr double kRumbleHz = 25.0;
    Samples noiseOnly = synth::silence(kLoopSeconds + kOverlapSeconds);
    Noise noise(20);
    addNoise(noiseOnly, 0, noise, kSmoothing, 1.0, {0.0, kLoopSeconds + kOverlapSeconds, 1.0});
    Samples sound = synth::silence(kLoopSeconds + kOverlapSeconds);
    // A second pass of the same filter darkens it further.
    double filtered = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        filtered += kSmoothing * (noiseOnly[i] - filtered);
        const double seconds = static_cast<double>(i) / synth::kSampleRate;
        sound[i] = filtered * (0.7 + 0.3 * synth::sine(kRumbleHz * seconds));
    }
    synth::makeLoop(sound, kOverlapSeconds);
    return sound;
}

Samples effect(SoundEffect which) {
    switch (which) {
    case SoundEffect::flipperUp: return flipperUp();
    case SoundEffect::flipperDown: return flipperDown();
    case SoundEffect::popBumper: return popBumper();
    case SoundEffect::slingshot: return slingshot();
    case SoundEffect::wallHit: return wallHit();
    case SoundEffect::launch: return launch();
    case SoundEffect::target: return target();
    case SoundEffect::missionCompleted: return missionCompleted();
    case SoundEffect::hole: return hole();
    case SoundEffect::tilt: return tilt();
    case SoundEffect::gameOver: return gameOver();
    case SoundEffect::topScore: return topScore();
    }
    return {};
}

double peakOf(SoundEffect which) { return which == SoundEffect::tilt ? kHeldBuzzerPeak : kPeak; }
}  // namespace

std::vector<BuiltSound> buildSounds() {
    std::vector<BuiltSound> sounds;
    for (const SoundEffectFile& file : kSoundEffectFiles) {
        sounds.push_back({file.fileName, effect(file.effect)});
        synth::fadeOut(sounds.back().samples, kFadeOutSeconds);
        synth::normalise(sounds.back().samples, peakOf(file.effect));
    }
    // The rolling loop at rising pitches: a slow ball rolls low, a fast one high.
    const Samples rolling = rollingLoop();
    const std::array<double, kRollingFiles.size()> pitches = {0.7, 1.0, 1.45};
    for (std::size_t i = 0; i < kRollingFiles.size(); ++i) {
        sounds.push_back({kRollingFiles[i], synth::repitchLoop(rolling, pitches[i])});
        synth::normalise(sounds.back().samples, kPeak);
    }
    return sounds;
}
