#pragma once
// ReplayWriter: records a table's frames as they are played, in the replay file's
// coding (game/ReplayCoding.h), and makes a whole file of them whenever asked, while it
// goes on recording. It keeps only the coded frames: a few bytes a second of play.

#include <cstdint>
#include <string>

#include "game/Replay.h"
#include "game/ReplayFrame.h"

class ReplayWriter {
public:
    // Appends the next frame.
    void add(const ReplayFrame& frame);

    std::uint32_t frameCount() const { return frames; }

    // The replay file of the frames so far, starting and ending as given (the end's
    // frame count is the writer's own).
    std::string file(const ReplayStart& start, ReplayEnd end) const;

private:
    void writeChanges(const ReplayFrame& frame, std::uint8_t changes);

    std::string coded;               ///< the entries so far, without the last run of unchanged frames
    ReplayFrame last;                ///< the frame before, as the reader will know it
    std::uint32_t unchanged = 0;     ///< frames since the last entry that changed nothing
    std::uint32_t frames = 0;
};
