#pragma once
// PeakLimiter: the last stage of the sound mix. The mixer sums its channels at a small
// fraction of their level, so that however many sounds play at once their 16-bit sum
// never overflows; the limiter brings that sum back up by a fixed gain and, where the
// result would pass its ceiling, turns the gain down at once just as far as needed,
// then lets it recover smoothly. No sample it writes passes the ceiling.
// It runs on the audio thread alone: it keeps its own gain and nothing else.

#include <cstddef>
#include <cstdint>

class PeakLimiter {
public:
    // makeUpGain: what the sum is multiplied by while nothing is limited; ceiling: the
    // loudest sample written, of full scale; releaseSeconds: the time the gain takes to
    // come back up most of the way (by 1 - 1/e) after a limited peak.
    PeakLimiter(float makeUpGain, float ceiling, float releaseSeconds, int framesPerSecond, int channelCount);

    // Works on interleaved 16-bit frames in place.
    void process(std::int16_t* samples, std::size_t sampleCount);

private:
    float makeUp;
    float loudest;      ///< the ceiling in sample steps
    float recovery;     ///< the share of the way back to 1 the gain moves per frame
    int channels;
    float limiting = 1.0f;   ///< the share of the make-up gain now applied: 1 while nothing is limited
};
