#pragma once
// ReplayReader: a replay file read back frame by frame. Opening checks the whole file
// first (its kind, its version, its checksum, every entry and the end), so a file that
// is cut short, damaged or not a replay at all is refused before any frame is played,
// and a frame once given is never followed by a bad one. Owns a copy of the bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/Replay.h"
#include "game/ReplayFrame.h"

class ReplayReader {
public:
    // The most frames a replay may hold: a day of play at 30 frames a second.
    static constexpr std::uint32_t kMostFrames = 30 * 60 * 60 * 24;
    // The most bytes a replay file may hold: a day of frames that all change something
    // fits with room to spare.
    static constexpr std::size_t kMostBytes = std::size_t{64} << 20;

    // Takes the file's bytes. False, with problem saying why in a few words ("it is not
    // a replay file"), when they are not a whole, good replay; then nothing else may be
    // asked of the reader.
    bool open(std::string fileBytes, std::string& problem);
    // The same for the file of that name (a regular file, read up to kMostBytes).
    bool openFile(const char* name, std::string& problem);

    const ReplayStart& start() const { return theStart; }
    const ReplayEnd& end() const { return theEnd; }

    // The next frame; false after the last one.
    bool next(ReplayFrame& frame);
    // Back before the first frame.
    void rewind();

private:
    // One entry of the frames: the unchanged frames before it, then the changed frame,
    // or the end of the frames.
    struct Entry {
        std::uint32_t unchangedBefore = 0;
        bool isEnd = false;
        ReplayFrame changed;
    };

    // Reads the entry at the front of in, after the frame last; false, with problem
    // set, when it is not a good one.
    static bool readEntry(std::string_view& in, const ReplayFrame& last, Entry& entry, std::string& problem);
    bool readHeader(std::string_view& in, std::string& problem);
    bool checkFrames(std::string_view& in, std::string& problem);
    bool readTrailer(std::string_view in, std::string& problem);

    std::string bytes;
    std::size_t framesOffset = 0;   ///< where the first entry begins
    ReplayStart theStart;
    ReplayEnd theEnd;

    // Where playing back stands.
    std::size_t restOffset = 0;     ///< where the entries not yet read begin (an offset: a copy reads on alike)
    ReplayFrame last;
    Entry entry;
    std::uint32_t unchangedLeft = 0;
    bool changedLeft = false;
};
