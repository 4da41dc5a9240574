#pragma once
// MixerSound: the game's sounds through SDL_mixer, on the system's audio device.
// The effects play on channels of their own, each with its volume and stereo
// position; the ball's rolling is three loops of rising pitch that play all the time,
// crossfaded by speed, and silent when their volumes are 0. The channels are summed at
// a fraction of their level and brought back up by a limiter in the post-mix, so that
// no pile of sounds ever clips.
// Without a device, or after it went away, everything is silent and nothing fails.
// It owns the device, the sounds read from the working folder and the limiter, which
// only the audio thread touches once the device plays.

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

#include "platform/PeakLimiter.h"
#include "platform/SoundSink.h"

class MixerSound final : public SoundSink {
public:
    MixerSound() = default;
    ~MixerSound() override;
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    // Opens the audio device (not SDL's dummy driver, which plays nothing) and reads
    // the sound files. No device: one line on the debug channel, and false. A sound
    // file that cannot be read: one line, and that sound stays silent.
    bool open();
    bool isOpen() const { return opened; }

    void play(SoundEffect effect, float volume, float pan) override;
    void setRolling(float volume, float pitch, float pan) override;
    void stopAll() override;

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;

    static int watchForDeviceLoss(void* self, SDL_Event* event);
    bool openDevice();
    void startLimiter();
    void startRolling();
    bool canPlay();
    int effectChannel();

    bool opened = false;
    std::optional<PeakLimiter> limiter;
    std::array<Chunk, kSoundEffectCount> effects;
    std::array<Chunk, kRollingFiles.size()> rollingLoops;
    std::array<int, kRollingFiles.size()> rollingVolumes{};   ///< as last set, 0 to MIX_MAX_VOLUME
    int rollingPanning = -1;                                   ///< as last set: left level * 256 + right level
    int nextEffectChannel = 0;
    std::atomic<bool> deviceLost{false};   ///< set on SDL's audio thread
    bool lossReported = false;
};
