#include "platform/MixerSound.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "platform/DebugChannel.h"
#include "platform/RegularFile.h"
#include "platform/WavCheck.h"

namespace {
// A sound starts within one buffer of its event: 512 frames are 11.6 ms at 44.1 kHz.
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 512;
constexpr int kOutputChannels = 2;

// Mixer channels: the rolling loops take the first ones, the effects share the rest;
// when all of these play, the oldest effect gives way to the newest.
constexpr int kRollingChannels = static_cast<int>(kRollingFiles.size());
constexpr int kEffectChannels = 13;

// The shipped sounds are a few kilobytes each; anything far bigger is not one of them.
constexpr std::size_t kMaxSoundFileBytes = std::size_t{4} << 20;

constexpr const char* kDummyDriver = "dummy";

// The sound system's own libraries write their complaints about a missing device to
// standard error, line after line; the game says it in one line of its own. Standard
// error points at nothing while the device is sought; the game itself writes nothing then.
class QuietStandardError {
public:
    QuietStandardError() {
        saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && nothing >= 0) dup2(nothing, STDERR_FILENO);
        if (nothing >= 0) close(nothing);
    }
    ~QuietStandardError() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
};

// The device the mixer opened, which every sound is converted to.
MixerDevice openedDevice() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    return {frequency, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8};
}

// The sound in a file converted to the device's format, or nullptr after one line.
// SDL sees only a file whose format checkWav takes.
Mix_Chunk* loadSound(const char* fileName, const MixerDevice& device) {
    std::string bytes;
    std::string reason;
    const FileRead read = readBoundedFile(fileName, kMaxSoundFileBytes, bytes, reason);
    Mix_Chunk* chunk = nullptr;
    if (read == FileRead::tooLong) reason = "too big for a sound";
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (read == FileRead::read && checkWav(file, device, reason)) {
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (chunk == nullptr) reason = Mix_GetError();
    }
    if (chunk == nullptr) debugPrintf("Sound file %s not loaded (%s): it stays silent.\n", fileName, reason.c_str());
    return chunk;
}

// The mix. Every channel plays at kChannelLevel of its volume, through the mixer's
// distance attenuation (a float gain per channel; Mix_Volume's 128 steps would lose the
// quiet sounds' volumes at such a level): there the shipped effects, all twelve started
// together at full volume, sum to about half of full scale, so the 16-bit sum of the
// channels never overflows. The post-mix brings a lone sound back up to kSoundLevel of
// its own level, and holds a pile of them under kCeiling.
constexpr int kFarthest = 255;  // the mixer plays a channel at distance d at (255 - d) / 255
constexpr int kChannelLevelSteps = 32;          // of 255: -18 dB
constexpr int kChannelAttenuation = kFarthest - kChannelLevelSteps;
constexpr float kChannelLevel = static_cast<float>(kChannelLevelSteps) / kFarthest;
constexpr float kSoundLevel = 0.5f;             // the shipped effects peak at 0.9: a lone one at 0.45
constexpr float kCeiling = 0.89f;               // -1 dB of full scale
constexpr float kLimiterReleaseSeconds = 0.1f;  // back to full gain within a fraction of a second

int mixerVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // NaN too
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Balance: the middle plays full on both sides, a side position fades the other one.
Uint8 sideLevel(float towardsSide) {
    if (std::isnan(towardsSide)) return 255;
    return static_cast<Uint8>(std::lround(255.0f * std::clamp(1.0f + towardsSide, 0.0f, 1.0f)));
}

// Where a channel sounds from, at the mix's channel level.
void placeChannel(int channel, float pan) {
    Mix_SetPanning(channel, sideLevel(-pan), sideLevel(pan));
    Mix_SetDistance(channel, kChannelAttenuation);
}

void SDLCALL limitMix(void* limiter, Uint8* stream, int bytes) {
    static_cast<PeakLimiter*>(limiter)->process(reinterpret_cast<std::int16_t*>(stream),
                                                static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}
}  // namespace

MixerSound::~MixerSound() {
    if (!opened) return;
    SDL_DelEventWatch(watchForDeviceLoss, this);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (Chunk& chunk : effects) chunk.reset();
    for (Chunk& chunk : rollingLoops) chunk.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerSound::open() {
    if (opened) return true;
    // Watched from before the device plays: it may fail on its very first buffers.
    SDL_AddEventWatch(watchForDeviceLoss, this);
    if (!openDevice()) {
        SDL_DelEventWatch(watchForDeviceLoss, this);
        return false;
    }
    opened = true;
    startLimiter();
    Mix_AllocateChannels(kRollingChannels + kEffectChannels);
    Mix_ReserveChannels(kRollingChannels);
    const MixerDevice device = openedDevice();
    for (const SoundEffectFile& file : kSoundEffectFiles) {
        effects[static_cast<std::size_t>(file.effect)].reset(loadSound(file.fileName, device));
    }
    for (std::size_t i = 0; i < kRollingFiles.size(); ++i) rollingLoops[i].reset(loadSound(kRollingFiles[i], device));
    startRolling();
    return true;
}

bool MixerSound::openDevice() {
    std::string failure;
    {
        const QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (const char* driver = SDL_GetCurrentAudioDriver();
                   driver != nullptr && std::strcmp(driver, kDummyDriver) == 0) {
            failure = "SDL's dummy audio driver plays nothing";
        } else if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            failure = Mix_GetError();
        }
        if (!failure.empty()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!failure.empty()) {
        debugPrintf("No audio device, the game plays silently: %s\n", failure.c_str());
        return false;
    }
    const MixerDevice device = openedDevice();
    debugPrintf("Sound on %s: %d Hz, %d channels.\n", SDL_GetCurrentAudioDriver(), device.rate, device.channels);
    return true;
}

// The device plays 16-bit samples (the only change it may make is the rate).
void MixerSound::startLimiter() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    limiter.emplace(kSoundLevel / kChannelLevel, kCeiling, kLimiterReleaseSeconds, frequency, channels);
    Mix_SetPostMix(limitMix, &*limiter);
}

// The loops play from the start, silent until the ball rolls.
void MixerSound::startRolling() {
    for (int i = 0; i < kRollingChannels; ++i) {
        Mix_Volume(i, 0);
        placeChannel(i, 0.0f);
        rollingVolumes[static_cast<std::size_t>(i)] = 0;
        Mix_Chunk* loop = rollingLoops[static_cast<std::size_t>(i)].get();
        if (loop != nullptr) Mix_PlayChannel(i, loop, -1);
    }
}

int MixerSound::watchForDeviceLoss(void* self, SDL_Event* event) {
    if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0) {
        static_cast<MixerSound*>(self)->deviceLost = true;
    }
    return 0;
}

// The mixer goes on mixing into nothing once its device is gone; the game leaves it be.
bool MixerSound::canPlay() {
    if (!opened) return false;
    if (!deviceLost) return true;
    if (!lossReported) {
        debugWrite("Audio device lost, the game plays on silently.\n");
        lossReported = true;
    }
    return false;
}

// A free effect channel, or the one whose turn it is.
int MixerSound::effectChannel() {
    for (int tried = 0; tried < kEffectChannels; ++tried) {
        const int channel = kRollingChannels + (nextEffectChannel + tried) % kEffectChannels;
        if (Mix_Playing(channel) == 0) {
            nextEffectChannel = (channel - kRollingChannels + 1) % kEffectChannels;
            return channel;
        }
    }
    const int oldest = kRollingChannels + nextEffectChannel;
    nextEffectChannel = (nextEffectChannel + 1) % kEffectChannels;
    Mix_HaltChannel(oldest);
    return oldest;
}

void MixerSound::play(SoundEffect effect, float volume, float pan) {
    if (!canPlay()) return;
    Mix_Chunk* chunk = effects[static_cast<std::size_t>(effect)].get();
    if (chunk == nullptr) return;
    // Volume and position are set while the channel is idle, so the sound starts with them.
    const int channel = effectChannel();
    Mix_Volume(channel, mixerVolume(volume));
    placeChannel(channel, pan);
    Mix_PlayChannel(channel, chunk, 0);
}

// The pitch picks a place among the loops (0, 0.5 and 1 for three); the two loops
// around it share the volume by their nearness.
void MixerSound::setRolling(float volume, float pitch, float pan) {
    if (!canPlay()) return;
    const float place = std::clamp(pitch, 0.0f, 1.0f) * static_cast<float>(kRollingChannels - 1);
    for (int i = 0; i < kRollingChannels; ++i) {
        const float share = std::max(0.0f, 1.0f - std::fabs(place - static_cast<float>(i)));
        const int level = mixerVolume(volume * share);
        int& current = rollingVolumes[static_cast<std::size_t>(i)];
        if (level == current) continue;
        Mix_Volume(i, level);
        current = level;
    }
    const int panning = sideLevel(-pan) * 256 + sideLevel(pan);
    if (panning == rollingPanning) return;
    rollingPanning = panning;
    for (int i = 0; i < kRollingChannels; ++i) placeChannel(i, pan);
}

void MixerSound::stopAll() {
    if (!opened) return;
    for (int channel = kRollingChannels; channel < kRollingChannels + kEffectChannels; ++channel) {
        Mix_HaltChannel(channel);
    }
    setRolling(0.0f, 0.0f, 0.0f);
}
