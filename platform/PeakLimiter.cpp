#include "platform/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kFullScale = 32767.0f;
}  // namespace

PeakLimiter::PeakLimiter(float makeUpGain, float ceiling, float releaseSeconds, int framesPerSecond, int channelCount)
    : makeUp(makeUpGain),
      loudest(ceiling * kFullScale),
      recovery(1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(std::max(1, framesPerSecond))))),
      channels(std::max(1, channelCount)) {}

// Frame by frame: the gain recovers a little, then drops at once to what keeps this
// frame's loudest channel at the ceiling, so the two sides keep their balance.
void PeakLimiter::process(std::int16_t* samples, std::size_t sampleCount) {
    const auto width = static_cast<std::size_t>(channels);
    for (std::size_t frame = 0; frame + width <= sampleCount; frame += width) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < width; ++c) peak = std::max(peak, std::fabs(samples[frame + c] * makeUp));
        limiting += (1.0f - limiting) * recovery;
        if (peak * limiting > loudest) limiting = loudest / peak;
        for (std::size_t c = 0; c < width; ++c) {
            const float limited = std::clamp(samples[frame + c] * makeUp * limiting, -loudest, loudest);
            samples[frame + c] = static_cast<std::int16_t>(std::lround(limited));
        }
    }
}
