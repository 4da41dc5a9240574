/*
 * Codes frames as differences. add() counts frames that change nothing; at the first that differs
 * it writes that count, a byte of change flags and the changed values. file() sets these entries
 * between a header with the starting state and a trailer with the result and a checksum. Changes
 * are judged against last, so entries can only be read in order, from a default ReplayFrame.
 */
#include "game/ReplayWriter.h"

#include <bit>

#include "game/ReplayCoding.h"

using namespace replay_coding;

namespace {
std::uint8_t controlBits(const ReplayControls& controls) {
    return static_cast<std::uint8_t>((controls.leftFlipper ? kLeftFlipperBit : 0) |
                                     (controls.rightFlipper ? kRightFlipperBit : 0) |
                                     (controls.nudgeRight ? kNudgeRightBit : 0) | (controls.nudgeLeft ? kNudgeLeftBit : 0) |
                                     (controls.newGame ? kNewGameBit : 0) |
                                     (controls.newExtendedGame ? kNewExtendedGameBit : 0) |
                                     (controls.tiltBegan ? kTiltBeganBit : 0));
}

std::uint8_t hudBits(const HudInput& hud) {
    return static_cast<std::uint8_t>((hud.helpShown ? kHelpShownBit : 0) | (hud.tilted ? kTiltedBit : 0) |
                                     (hud.tiltWarning ? kTiltWarningBit : 0) |
                                     (hud.launcherCharging ? kLauncherChargingBit : 0));
}

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// Floats are compared by their bits: what the reader must give back exactly.
std::uint8_t changesBetween(const ReplayFrame& last, const ReplayFrame& now) {
    std::uint8_t changes = 0;
    if (controlBits(now.controls) != controlBits(last.controls)) changes |= kControlsFollow;
    if (hudBits(now.hud) != hudBits(last.hud)) changes |= kHudFollows;
    if (bitsOf(now.hud.launcherCharge) != bitsOf(last.hud.launcherCharge)) changes |= kChargeFollows;
    if (bitsOf(now.camera.yaw) != bitsOf(last.camera.yaw)) changes |= kYawFollows;
    if (bitsOf(now.camera.pitch) != bitsOf(last.camera.pitch)) changes |= kPitchFollows;
    // A launch is written even when the frame before launched with the same power, so a launching
    // frame is never counted as unchanged.
    if (now.controls.launched) changes |= kLaunchFollows;
    return changes;
}

// XOR leaves zeros where the bits agree: 1.0f (0x3F800000) to 1.5f (0x3FC00000) gives 0x00400000.
// XOR with the old value restores the exact float.
void putChangedFloat(std::string& out, float last, float now) { putCount(out, bitsOf(last) ^ bitsOf(now)); }
}  // namespace

void ReplayWriter::add(const ReplayFrame& frame) {
    ++frames;
    const std::uint8_t changes = changesBetween(last, frame);
    if (changes == 0) {
        ++unchanged;
        return;
    }
    // Three still frames and then a flipper press give the count 3, kControlsFollow alone and the
    // control bits; a change right after another gives the count 0.
    putCount(coded, unchanged);
    unchanged = 0;
    coded.push_back(static_cast<char>(changes));
    writeChanges(frame, changes);
    // Must follow writeChanges(), which codes the floats against the old last.
    last = frame;
}

void ReplayWriter::writeChanges(const ReplayFrame& frame, std::uint8_t changes) {
    if ((changes & kControlsFollow) != 0) coded.push_back(static_cast<char>(controlBits(frame.controls)));
    if ((changes & kHudFollows) != 0) coded.push_back(static_cast<char>(hudBits(frame.hud)));
    if ((changes & kChargeFollows) != 0) putChangedFloat(coded, last.hud.launcherCharge, frame.hud.launcherCharge);
    if ((changes & kYawFollows) != 0) putChangedFloat(coded, last.camera.yaw, frame.camera.yaw);
    if ((changes & kPitchFollows) != 0) putChangedFloat(coded, last.camera.pitch, frame.camera.pitch);
    if ((changes & kLaunchFollows) != 0) putU32(coded, bitsOf(frame.controls.launchPower));
}

std::string ReplayWriter::file(const ReplayStart& start, ReplayEnd end) const {
    end.frames = frames;
    std::string out(kMagic);
    putU16(out, kVersion);
    putU64(out, start.table.levelFile);
    putU64(out, start.table.heightGrid);
    appendTableState(out, start.snapshot);
    out += coded;
    // The open run goes into this copy only, so recording can go on. The zero after it cannot be
    // mistaken for an entry, since add() never writes an empty change byte.
    putCount(out, unchanged);
    out.push_back(0);   // the end of the frames
    putCount(out, end.frames);
    putU32(out, static_cast<std::uint32_t>(end.score));
    putU32(out, static_cast<std::uint32_t>(end.ballsLeft));
    putU64(out, end.stateHash);
    // The hash is taken before its own bytes are appended, so it covers all that precedes it.
    putU64(out, fnv1a(out));
    return out;
}
