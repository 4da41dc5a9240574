/*
 * Opens a replay held in memory and hands out its frames one by one. open() checks the whole file
 * first: magic, header, checksum, a walk over the frame entries, then the trailer. After that
 * next() decodes the same entries again on demand, expanding runs of unchanged frames, so the
 * frames are never stored unpacked. Both passes share readEntry() and must start from a default
 * ReplayFrame, because an entry only holds differences from the frame before it.
 */
#include "game/ReplayReader.h"

#include <bit>
#include <cmath>

#include "game/ReplayCoding.h"
#include "platform/RegularFile.h"
#include "table/TableFrame.h"

using namespace replay_coding;

namespace {
constexpr const char* kDamaged = "it is damaged or cut short";

bool fail(std::string& problem, const char* why) {
    problem = why;
    return false;
}

bool takeChangedFloat(std::string_view& in, float last, float& value) {
    std::uint32_t difference = 0;
    if (!takeCount(in, difference)) return false;
    value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(last) ^ difference);
    return std::isfinite(value);
}

// False for NaN too, since both comparisons fail; takeLaunch() relies on this, as it has no
// isfinite check of its own.
bool isWithin(float value, float low, float high) { return value >= low && value <= high; }

bool takeControls(std::string_view& in, ReplayControls& controls) {
    std::uint8_t bits = 0;
    // An unknown bit fails the read instead of being ignored. The launch has no bit here; it comes
    // from the entry's changes byte.
    if (!takeU8(in, bits) || (bits & ~kKnownControls) != 0) return false;
    controls.leftFlipper = (bits & kLeftFlipperBit) != 0;
    controls.rightFlipper = (bits & kRightFlipperBit) != 0;
    controls.nudgeRight = (bits & kNudgeRightBit) != 0;
    controls.nudgeLeft = (bits & kNudgeLeftBit) != 0;
    controls.newGame = (bits & kNewGameBit) != 0;
    controls.newExtendedGame = (bits & kNewExtendedGameBit) != 0;
    controls.tiltBegan = (bits & kTiltBeganBit) != 0;
    return true;
}

bool takeHud(std::string_view& in, HudInput& hud) {
    std::uint8_t bits = 0;
    if (!takeU8(in, bits) || (bits & ~kKnownHud) != 0) return false;
    hud.helpShown = (bits & kHelpShownBit) != 0;
    hud.tilted = (bits & kTiltedBit) != 0;
    hud.tiltWarning = (bits & kTiltWarningBit) != 0;
    hud.launcherCharging = (bits & kLauncherChargingBit) != 0;
    return true;
}

bool takeLaunch(std::string_view& in, ReplayControls& controls) {
    std::uint32_t bits = 0;
    if (!takeU32(in, bits)) return false;
    controls.launched = true;
    controls.launchPower = std::bit_cast<float>(bits);
    return isWithin(controls.launchPower, 0.0f, table_frame::kFullLaunchSpeed);
}

// The changes of one entry, in their order; every value is one the game could have made.
bool takeChanges(std::string_view& in, std::uint8_t changes, ReplayFrame& frame) {
    // The frame starts as a copy of the one before, whose launch would otherwise be repeated. The
    // other controls do carry over, as held buttons.
    frame.controls.launched = false;
    if ((changes & kControlsFollow) != 0 && !takeControls(in, frame.controls)) return false;
    if ((changes & kHudFollows) != 0 && !takeHud(in, frame.hud)) return false;
    if ((changes & kChargeFollows) != 0) {
        // The same field is the old value and the result; this works because the old one is passed
        // by value.
        if (!takeChangedFloat(in, frame.hud.launcherCharge, frame.hud.launcherCharge)) return false;
        if (!isWithin(frame.hud.launcherCharge, 0.0f, 1.0f)) return false;
    }
    if ((changes & kYawFollows) != 0 && !takeChangedFloat(in, frame.camera.yaw, frame.camera.yaw)) return false;
    if ((changes & kPitchFollows) != 0 && !takeChangedFloat(in, frame.camera.pitch, frame.camera.pitch)) return false;
    return (changes & kLaunchFollows) == 0 || takeLaunch(in, frame.controls);
}
}  // namespace

bool ReplayReader::readEntry(std::string_view& in, const ReplayFrame& last, Entry& entry, std::string& problem) {
    std::uint8_t changes = 0;
    if (!takeCount(in, entry.unchangedBefore) || !takeU8(in, changes)) return fail(problem, kDamaged);
    // A changes byte of 0 marks the end, so a frame without changes can only be written as part of
    // a run count.
    entry.isEnd = changes == 0;
    entry.changed = last;
    if ((changes & ~kKnownChanges) != 0 || !takeChanges(in, changes, entry.changed)) return fail(problem, kDamaged);
    return true;
}

bool ReplayReader::open(std::string fileBytes, std::string& problem) {
    bytes = std::move(fileBytes);
    std::string_view in = bytes;
    // At least 26 bytes are present from here on, so the eight checksum bytes exist and the 18 or
    // more before them cover the magic and version. That is why the results of those two reads are
    // not tested.
    if (in.size() < kSmallestHeader || !in.starts_with(kMagic)) return fail(problem, "it is not a replay file");
    const std::string_view checked = in.substr(0, in.size() - kChecksumBytes);
    std::string_view checksum = in.substr(checked.size());
    std::uint64_t written = 0;
    takeU64(checksum, written);
    in = checked;
    // Read ahead of the checksum comparison so that a file with another version number gets that
    // message, not the one about damage.
    if (!readHeader(in, problem)) return false;
    if (written != fnv1a(checked)) return fail(problem, kDamaged);
    // What is left of in starts at the first entry, so the total less the checksum and the
    // remainder is that entry's offset.
    framesOffset = bytes.size() - kChecksumBytes - in.size();
    if (!checkFrames(in, problem) || !readTrailer(in, problem)) return false;
    rewind();
    return true;
}

bool ReplayReader::openFile(const char* name, std::string& problem) {
    std::string fileBytes;
    switch (readBoundedFile(name, kMostBytes, fileBytes, problem)) {
    case FileRead::read: return open(std::move(fileBytes), problem);
    case FileRead::tooLong: return fail(problem, "it is larger than any replay");
    case FileRead::missing: return fail(problem, "there is no such file");
    // These two cases leave problem as readBoundedFile() left it, while the cases above set their
    // own text.
    case FileRead::notRegular:
    case FileRead::unreadable: return false;
    }
    return false;
}

bool ReplayReader::readHeader(std::string_view& in, std::string& problem) {
    in.remove_prefix(kMagic.size());
    std::uint16_t version = 0;
    takeU16(in, version);
    if (version != kVersion) return fail(problem, "it was written by another version of the game");
    if (!takeU64(in, theStart.table.levelFile) || !takeU64(in, theStart.table.heightGrid) ||
        !takeTableState(in, theStart.snapshot)) {
        return fail(problem, kDamaged);
    }
    return true;
}

// Walks every entry, a run of unchanged frames at a time, and the frame count after
// them, which must agree; leaves in at the score.
bool ReplayReader::checkFrames(std::string_view& in, std::string& problem) {
    ReplayFrame frame;
    Entry next;
    std::uint64_t frames = 0;
    // An entry takes at least two bytes, a count and a changes byte, so the walk ends even if no
    // end mark turns up: the read then fails.
    do {
        if (!readEntry(in, frame, next, problem)) return false;
        frames += next.unchangedBefore + (next.isEnd ? 0u : 1u);
        if (frames > kMostFrames) return fail(problem, "it holds more frames than a day of play");
        // The next entry's XORed floats are relative to this frame.
        frame = next.changed;
    } while (!next.isEnd);
    if (!takeCount(in, theEnd.frames) || theEnd.frames != frames) return fail(problem, kDamaged);
    return true;
}

bool ReplayReader::readTrailer(std::string_view in, std::string& problem) {
    std::uint32_t score = 0;
    std::uint32_t balls = 0;
    // Nothing may stand between the state hash and the checksum, which open() has already cut off;
    // leftover bytes count as damage.
    if (!takeU32(in, score) || !takeU32(in, balls) || !takeU64(in, theEnd.stateHash) || !in.empty()) {
        return fail(problem, kDamaged);
    }
    theEnd.score = static_cast<std::int32_t>(score);
    theEnd.ballsLeft = static_cast<std::int32_t>(balls);
    return true;
}

// Needed before the first next(), and enough to start over at any time. last goes back to a
// default frame because the first entry was checked against one.
void ReplayReader::rewind() {
    restOffset = framesOffset;
    last = ReplayFrame();
    entry = Entry();
    unchangedLeft = 0;
    changedLeft = false;
}

// Hands out the current entry's unchanged run, then its changed frame, then reads another entry.
// An entry of 3 unchanged frames and a change gives three copies of last and then the new frame.
// The end entry may also carry a run, which is why isEnd is tested only after the run is used up;
// from then on the result stays false until rewind().
bool ReplayReader::next(ReplayFrame& frame) {
    for (;;) {
        if (unchangedLeft > 0) {
            --unchangedLeft;
            frame = last;
            // A launch belongs to one frame only, so copies of a launching frame must not fire
            // again.
            frame.controls.launched = false;
            return true;
        }
        if (changedLeft) {
            changedLeft = false;
            last = entry.changed;
            frame = last;
            return true;
        }
        if (entry.isEnd) return false;
        std::string problem;   // the whole file was checked on opening
        std::string_view rest = std::string_view(bytes).substr(restOffset);
        // The result can be dropped because checkFrames() has already decoded these bytes from the
        // same starting frame. Changing how either pass carries frames forward would break that.
        readEntry(rest, last, entry, problem);
        // The position is kept as an offset, not a view, so it stays valid when the reader and its
        // string are moved, as ReplayPlayback::begin() does.
        restOffset = bytes.size() - rest.size();
        unchangedLeft = entry.unchangedBefore;
        changedLeft = !entry.isEnd;
    }
}
