// sound_levels: what a player heard of a game, from what SDL's disk audio driver wrote
// (16-bit samples, interleaved channels) and the game's debug lines, each stamped with
// the audio file's size in bytes when the line was seen ("SIZE LINE"):
//
//     sound_levels AUDIO_FILE STAMPED_LOG SOUND_FOLDER
//
// It prints the loudest sample and the clipped ones, then for every effect how often it
// played and how loud it was heard (its peak and RMS over its own length, from where
// its line was stamped), the wall knocks' busiest second, and the rolling's level in
// the stretches where no effect plays. The sound folder holds the WAV files, whose
// lengths say how long each effect lasts. Levels are in dB of full scale.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/SoundEffect.h"

namespace {
constexpr double kFullScale = 32768.0;
constexpr std::int16_t kHighestSample = 32767;
constexpr std::int16_t kLowestSample = -32768;
// A sound reaches the file up to this long (seconds) after its line was stamped: it
// plays from the mixer's next buffer or the one after. Its window opens at the stamp
// and lasts the sound's length and this much more.
constexpr double kAudioLag = 0.04;
// The rolling is measured in blocks of this length (seconds) at least this far from
// any effect's window.
constexpr double kRollingBlock = 0.1;
constexpr double kEffectMargin = 0.05;
// Quieter than this (dB) is digital silence: the ball lies still.
constexpr double kSilence = -90.0;
constexpr double kSecondsPerMinute = 60.0;

struct Audio {
    std::vector<std::int16_t> samples;
    int rate = 0;
    int channels = 0;
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

struct Played {
    std::size_t effect;
    std::size_t frame;   ///< where its line was stamped
    double volume;
};

struct Window {
    std::size_t from;   ///< frames
    std::size_t to;
};

struct Level {
    double peak = 0.0;   ///< of full scale
    double rms = 0.0;
};

double decibels(double ofFullScale) { return ofFullScale > 0.0 ? 20.0 * std::log10(ofFullScale) : -200.0; }

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::int16_t> samplesOf(const std::string& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        samples[i] = static_cast<std::int16_t>(low | (high << 8));
    }
    return samples;
}

// A WAV file's length in seconds, from its format and data chunks; 0 when it has none.
double waveSeconds(const std::filesystem::path& file) {
    const std::string bytes = readWhole(file);
    auto number = [&bytes](std::size_t at, int width) {
        std::uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    std::uint32_t bytesPerSecond = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + number(at + 4, 4)) {
        const std::string id = bytes.substr(at, 4);
        if (id == "fmt " && at + 20 <= bytes.size()) bytesPerSecond = number(at + 16, 4);
        if (id == "data" && bytesPerSecond > 0) return static_cast<double>(number(at + 4, 4)) / bytesPerSecond;
    }
    return 0.0;
}

std::size_t effectNamed(const std::string& name) {
    for (std::size_t i = 0; i < kSoundEffectFiles.size(); ++i) {
        if (name == kSoundEffectFiles[i].name) return i;
    }
    return kSoundEffectFiles.size();
}

// The device's format from "Sound on disk: R Hz, C channels." and every sound played.
std::vector<Played> readLog(const std::filesystem::path& file, Audio& audio) {
    std::ifstream in(file);
    std::vector<Played> played;
    std::string line;
    while (std::getline(in, line)) {
        unsigned long long bytes = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "%llu %n", &bytes, &used) != 1) continue;
        const char* text = line.c_str() + used;
        std::sscanf(text, "Sound on disk: %d Hz, %d channels", &audio.rate, &audio.channels);
        char name[64] = {};
        double volume = 0.0;
        if (std::sscanf(text, "Sound %63[^:]: volume %lf", name, &volume) != 2 || audio.channels == 0) continue;
        const std::size_t effect = effectNamed(name);
        if (effect == kSoundEffectFiles.size()) continue;
        played.push_back({effect, static_cast<std::size_t>(bytes) / (2 * static_cast<std::size_t>(audio.channels)),
                          volume});
    }
    return played;
}

Level levelIn(const Audio& audio, Window window) {
    const std::size_t end = std::min(window.to, audio.frames()) * static_cast<std::size_t>(audio.channels);
    Level level;
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = window.from * static_cast<std::size_t>(audio.channels); i < end; ++i, ++count) {
        const double sample = audio.samples[i] / kFullScale;
        level.peak = std::max(level.peak, std::fabs(sample));
        sum += sample * sample;
    }
    level.rms = count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    return level;
}

double median(std::vector<double> values) {
    if (values.empty()) return -200.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return -200.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void printWhole(const Audio& audio) {
    int loudest = 0;
    std::size_t clipped = 0;
    for (std::int16_t sample : audio.samples) {
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        if (sample == kHighestSample || sample == kLowestSample) ++clipped;
    }
    std::printf("audio: %.1f s at %d Hz, %d channels; peak %d (%.2f dBFS), %zu clipped samples\n", audio.seconds(),
                audio.rate, audio.channels, loudest, decibels(loudest / kFullScale), clipped);
}

// The most knocks of one effect in any second, and the shortest gap between two.
void printBusiestSecond(const Audio& audio, const std::vector<Played>& played, std::size_t effect) {
    std::vector<std::size_t> frames;
    for (const Played& p : played) {
        if (p.effect == effect) frames.push_back(p.frame);
    }
    std::size_t most = 0;
    double shortestGap = 1e9;
    for (std::size_t i = 0, first = 0; i < frames.size(); ++i) {
        while (frames[i] - frames[first] >= static_cast<std::size_t>(audio.rate)) ++first;
        most = std::max(most, i - first + 1);
        if (i > 0) shortestGap = std::min(shortestGap, static_cast<double>(frames[i] - frames[i - 1]) / audio.rate);
    }
    std::printf("%s: at most %zu in one second, shortest gap %.3f s\n", kSoundEffectFiles[effect].name, most,
                frames.size() > 1 ? shortestGap : 0.0);
}

// By effect: how often, its share, and its peak (loudest and median) and median RMS as heard.
double printEffects(const Audio& audio, const std::vector<Played>& played, const std::vector<Window>& windows) {
    const double minutes = audio.seconds() / kSecondsPerMinute;
    std::printf("sounds: %zu, %.1f a minute\n", played.size(), static_cast<double>(played.size()) / minutes);
    std::printf("%-18s %6s %8s %7s %10s %10s %10s %8s\n", "effect", "count", "a minute", "share", "max peak",
                "med. peak", "med. RMS", "volume");
    std::vector<double> allRms;
    for (std::size_t effect = 0; effect < kSoundEffectFiles.size(); ++effect) {
        std::vector<double> peaks, rms, volumes;
        for (std::size_t i = 0; i < played.size(); ++i) {
            if (played[i].effect != effect) continue;
            const Level level = levelIn(audio, windows[i]);
            peaks.push_back(decibels(level.peak));
            rms.push_back(decibels(level.rms));
            volumes.push_back(played[i].volume);
        }
        if (peaks.empty()) continue;
        allRms.insert(allRms.end(), rms.begin(), rms.end());
        std::printf("%-18s %6zu %8.1f %6.1f%% %10.1f %10.1f %10.1f %8.2f\n", kSoundEffectFiles[effect].name,
                    peaks.size(), static_cast<double>(peaks.size()) / minutes,
                    100.0 * static_cast<double>(peaks.size()) / static_cast<double>(played.size()),
                    *std::max_element(peaks.begin(), peaks.end()), median(peaks), median(rms), median(volumes));
    }
    return median(allRms);
}

// The rolling alone: blocks clear of every effect's window, where the ball moves.
void printRolling(const Audio& audio, const std::vector<Window>& windows, double effectsRms) {
    const auto block = static_cast<std::size_t>(kRollingBlock * audio.rate);
    const auto margin = static_cast<std::size_t>(kEffectMargin * audio.rate);
    std::vector<bool> busy(audio.frames() / block + 1, false);
    for (const Window& w : windows) {
        const std::size_t from = w.from > margin ? (w.from - margin) / block : 0;
        for (std::size_t b = from; b <= (w.to + margin) / block && b < busy.size(); ++b) busy[b] = true;
    }
    std::vector<double> rms;
    for (std::size_t b = 0; b + 1 < busy.size(); ++b) {
        if (busy[b]) continue;
        const double level = decibels(levelIn(audio, {b * block, (b + 1) * block}).rms);
        if (level > kSilence) rms.push_back(level);
    }
    const double rolling = median(rms);
    std::printf("rolling alone: %zu blocks of %.1f s, RMS median %.1f, 90th percentile %.1f, loudest %.1f dBFS\n",
                rms.size(), kRollingBlock, rolling, percentile(rms, 0.9), percentile(rms, 1.0));
    std::printf("effects' median RMS %.1f dBFS: the rolling sits %.1f dB under them\n", effectsRms,
                effectsRms - rolling);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: sound_levels AUDIO_FILE STAMPED_LOG SOUND_FOLDER\n");
        return 2;
    }
    Audio audio;
    const std::vector<Played> played = readLog(argv[2], audio);
    if (audio.rate == 0) {
        std::fprintf(stderr, "sound_levels: %s has no \"Sound on disk\" line\n", argv[2]);
        return 1;
    }
    audio.samples = samplesOf(readWhole(argv[1]));
    std::array<double, kSoundEffectCount> lengths{};
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        lengths[i] = waveSeconds(std::filesystem::path(argv[3]) / kSoundEffectFiles[i].fileName);
    }
    std::vector<Window> windows;
    for (const Played& p : played) {
        const auto length = static_cast<std::size_t>((lengths[p.effect] + kAudioLag) * audio.rate);
        windows.push_back({p.frame, p.frame + length});
    }
    printWhole(audio);
    const double effectsRms = printEffects(audio, played, windows);
    printBusiestSecond(audio, played, static_cast<std::size_t>(SoundEffect::wallHit));
    printRolling(audio, windows, effectsRms);
    return 0;
}
