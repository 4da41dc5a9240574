#pragma once
// SoundSink: where the game's sounds go. The mixer plays them; tests record them.
// Volumes run from 0 (silent) to 1 (full); pans from -1 (left) through 0 (middle)
// to +1 (right).

#include "platform/SoundEffect.h"

class SoundSink {
public:
    virtual ~SoundSink() = default;

    // Starts one effect; it plays to its end beside whatever else plays.
    virtual void play(SoundEffect effect, float volume, float pan) = 0;

    // The ball's rolling, a continuous sound: volume 0 silences it; pitch runs from
    // 0 (slow) to 1 (fast).
    virtual void setRolling(float volume, float pitch, float pan) = 0;

    // Stops everything that plays, the rolling too.
    virtual void stopAll() = 0;
};
