// Feeds arbitrary bytes to the replay reader, as they are and with their checksum made
// good (so that the fuzzer gets past the checksum to the frames). Besides the
// sanitizers' checks, a file it accepts must play back exactly as many frames as its
// end says, every one of them a frame the game could have recorded, and written again
// those frames must read back the same.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/ReplayCoding.h"
#include "game/ReplayReader.h"
#include "game/ReplayWriter.h"
#include "table/TableFrame.h"

namespace {
bool isPlayable(const ReplayFrame& frame) {
    const float power = frame.controls.launchPower;
    const bool launchOk = !frame.controls.launched || (power >= 0.0f && power <= table_frame::kFullLaunchSpeed);
    const float charge = frame.hud.launcherCharge;
    return launchOk && charge >= 0.0f && charge <= 1.0f && std::isfinite(frame.camera.yaw) &&
           std::isfinite(frame.camera.pitch);
}

std::uint64_t bitsOf(const ReplayFrame& f) {
    const auto bit = [](bool on, int place) { return on ? std::uint64_t{1} << place : 0; };
    return bit(f.controls.leftFlipper, 0) | bit(f.controls.rightFlipper, 1) | bit(f.controls.nudgeRight, 2) |
           bit(f.controls.nudgeLeft, 3) | bit(f.controls.newGame, 4) | bit(f.controls.launched, 5) |
           bit(f.hud.helpShown, 6) | bit(f.hud.tilted, 7) | bit(f.hud.tiltWarning, 8) |
           bit(f.hud.launcherCharging, 9) |
           (std::uint64_t{std::bit_cast<std::uint32_t>(f.controls.launched ? f.controls.launchPower : 0.0f)} << 10);
}

bool sameFrame(const ReplayFrame& a, const ReplayFrame& b) {
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    return bitsOf(a) == bitsOf(b) && bits(a.hud.launcherCharge) == bits(b.hud.launcherCharge) &&
           bits(a.camera.yaw) == bits(b.camera.yaw) && bits(a.camera.pitch) == bits(b.camera.pitch);
}

std::string withGoodChecksum(std::string bytes) {
    if (bytes.size() < replay_coding::kChecksumBytes) return bytes;
    bytes.resize(bytes.size() - replay_coding::kChecksumBytes);
    replay_coding::putU64(bytes, replay_coding::fnv1a(bytes));
    return bytes;
}

void readThrough(const std::string& bytes) {
    ReplayReader reader;
    std::string problem;
    if (!reader.open(bytes, problem)) {
        if (problem.empty()) std::abort();
        return;
    }
    ReplayWriter writer;
    ReplayFrame frame;
    while (reader.next(frame)) {
        if (!isPlayable(frame) || writer.frameCount() >= reader.end().frames) std::abort();
        writer.add(frame);
    }
    if (writer.frameCount() != reader.end().frames) std::abort();

    ReplayReader again;
    if (!again.open(writer.file(reader.start(), reader.end()), problem)) std::abort();
    reader.rewind();
    ReplayFrame first;
    while (reader.next(first)) {
        if (!again.next(frame) || !sameFrame(frame, first)) std::abort();
    }
    if (again.next(frame)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readThrough(bytes);
    readThrough(withGoodChecksum(bytes));
    return 0;
}
