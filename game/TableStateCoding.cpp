/*
 * Writes a table state as a flat run of bytes and reads it back, refusing bytes that break a rule
 * of the format. Each put function has a take function that reads the same fields in the same
 * order; no field is tagged, so a change to one side needs the same change to the other. The take
 * functions work on the front of one shared view and return false at the first bad value, which
 * ends the whole chain of calls. By then the fields already read have been stored, so a state
 * whose taking failed is only partly filled.
 */
#include <bit>
#include <climits>
#include <cmath>

#include "game/ReplayCoding.h"
#include "game/TableState.h"
#include "table/TableFrame.h"

using namespace replay_coding;

namespace {
// Bit values repeat between the groups below because each group has a byte of its own: the
// world's, the launcher's and the ball saver's.
constexpr std::uint8_t kLeftPressedBit = 0x01;
constexpr std::uint8_t kRightPressedBit = 0x02;
constexpr std::uint8_t kResetRequestedBit = 0x04;
constexpr std::uint8_t kBallRestingBit = 0x01;
constexpr std::uint8_t kFireRequestedBit = 0x02;
constexpr std::uint8_t kSaverAvailableBit = 0x01;
constexpr std::uint8_t kSaverRunningBit = 0x02;
// Bytes one coded vector takes, 3 * 4 = 12; takeFlipper divides by it to bound its corner count.
constexpr std::size_t kVectorBytes = 3 * sizeof(float);

std::uint8_t bit(bool on, std::uint8_t value) { return on ? value : std::uint8_t{0}; }

// Going through the bit pattern rather than a rounded or printed number brings the very same float
// back, down to the sign of a zero.
void putFloat(std::string& out, float value) { putU32(out, std::bit_cast<std::uint32_t>(value)); }

void putVector(std::string& out, const Vector3& v) {
    putFloat(out, v.x);
    putFloat(out, v.y);
    putFloat(out, v.z);
}

// An infinity or a NaN is refused, though it has been stored in `value` by then. putFloat does not
// check, so a state holding one can be written but not taken back.
bool takeFloat(std::string_view& in, float& value) {
    std::uint32_t bits = 0;
    if (!takeU32(in, bits)) return false;
    value = std::bit_cast<float>(bits);
    return std::isfinite(value);
}

bool takeVector(std::string_view& in, Vector3& v) {
    return takeFloat(in, v.x) && takeFloat(in, v.y) && takeFloat(in, v.z);
}

// A byte of flags with no bit beyond the known ones.
bool takeFlags(std::string_view& in, std::uint8_t known, std::uint8_t& flags) {
    return takeU8(in, flags) && (flags & ~known) == 0;
}

// A count of things of at least `bytesEach` bytes that the rest of the bytes can hold.
bool takeCountOf(std::string_view& in, std::size_t bytesEach, std::uint32_t& count) {
    return takeCount(in, count) && count <= in.size() / bytesEach;
}

// The whole travel history goes out whatever travelCount says, and without a length: its size is
// fixed by the type, so takeBall reads as many floats.
void putBall(std::string& out, const Ball::State& ball) {
    putVector(out, ball.position);
    putVector(out, ball.velocity);
    out.push_back(static_cast<char>(ball.layer));
    for (const float travel : ball.recentTravel) putFloat(out, travel);
    out.push_back(static_cast<char>(ball.travelCount));
}

bool takeBall(std::string_view& in, Ball::State& ball) {
    std::uint8_t layer = 0;
    std::uint8_t travelCount = 0;
    // The layer is compared while still an unsigned byte, so 0 and 1 are the only values to pass;
    // a -1 cast to a byte on writing would come back as 255 and be refused.
    if (!takeVector(in, ball.position) || !takeVector(in, ball.velocity) || !takeU8(in, layer) || layer > 1) {
        return false;
    }
    for (float& travel : ball.recentTravel) {
        if (!takeFloat(in, travel)) return false;
    }
    // A count equal to kTravelSteps passes.
    if (!takeU8(in, travelCount) || travelCount > Ball::kTravelSteps) return false;
    ball.layer = layer;
    ball.travelCount = travelCount;
    return true;
}

void putWorld(std::string& out, const World::State& world) {
    putFloat(out, world.leftAngle);
    putFloat(out, world.rightAngle);
    out.push_back(static_cast<char>(bit(world.leftPressed, kLeftPressedBit) |
                                    bit(world.rightPressed, kRightPressedBit) |
                                    bit(world.resetRequested, kResetRequestedBit)));
}

bool takeWorld(std::string_view& in, World::State& world) {
    std::uint8_t flags = 0;
    // The angles need only be finite here; no range is enforced. Flag bits outside the three named
    // ones refuse the state.
    if (!takeFloat(in, world.leftAngle) || !takeFloat(in, world.rightAngle) ||
        !takeFlags(in, kLeftPressedBit | kRightPressedBit | kResetRequestedBit, flags)) {
        return false;
    }
    world.leftPressed = (flags & kLeftPressedBit) != 0;
    world.rightPressed = (flags & kRightPressedBit) != 0;
    world.resetRequested = (flags & kResetRequestedBit) != 0;
    return true;
}

// The count is of corners, not of floats or triangles: two triangles give a count of 6, followed
// by 6 * 12 = 72 bytes of corners and 12 of tip.
void putFlipper(std::string& out, const FlipperCorners& flipper) {
    putCount(out, static_cast<std::uint32_t>(flipper.corners.size()));
    for (const Vector3& corner : flipper.corners) putVector(out, corner);
    putVector(out, flipper.tip);
}

bool takeFlipper(std::string_view& in, FlipperCorners& flipper) {
    std::uint32_t count = 0;
    // The count is checked against the bytes left before the resize, so a damaged count cannot ask
    // for a huge allocation. With 100 bytes left, 100 / 12 allows at most 8 corners. Whether the
    // number suits the level's flippers is left to restoreTable.
    if (!takeCountOf(in, kVectorBytes, count)) return false;
    flipper.corners.resize(count);
    for (Vector3& corner : flipper.corners) {
        if (!takeVector(in, corner)) return false;
    }
    return takeVector(in, flipper.tip);
}

void putLauncher(std::string& out, const LauncherMesh::State& launcher) {
    out.push_back(static_cast<char>(bit(launcher.ballResting, kBallRestingBit) |
                                    bit(launcher.fireRequested, kFireRequestedBit)));
    putFloat(out, launcher.launchPower);
}

bool takeLauncher(std::string_view& in, LauncherMesh::State& launcher) {
    std::uint8_t flags = 0;
    if (!takeFlags(in, kBallRestingBit | kFireRequestedBit, flags) || !takeFloat(in, launcher.launchPower)) {
        return false;
    }
    launcher.ballResting = (flags & kBallRestingBit) != 0;
    launcher.fireRequested = (flags & kFireRequestedBit) != 0;
    // Both ends of the range are allowed. NaN never gets this far, since takeFloat has refused it.
    return launcher.launchPower >= 0.0f && launcher.launchPower <= table_frame::kFullLaunchSpeed;
}

// Order: mission chain, ball saver, shots, progress. takeExtended calls its four readers in that
// order.
void putExtended(std::string& out, const ExtendedState& rules) {
    putCount(out, static_cast<std::uint32_t>(rules.chain.current));
    putCount(out, static_cast<std::uint32_t>(rules.chain.round));
    // No length is written for the counters; takeChain fills as many as its own state holds, so
    // both sides must agree on the number.
    for (const int counted : rules.chain.counted) putCount(out, static_cast<std::uint32_t>(counted));
    out.push_back(static_cast<char>(bit(rules.saver.available, kSaverAvailableBit) |
                                    bit(rules.saver.running, kSaverRunningBit)));
    putFloat(out, rules.saver.elapsed);
    putCount(out, static_cast<std::uint32_t>(rules.shots.touched.size()));
    // Any nonzero char becomes 1, because takeShots accepts only 0 or 1 in these bytes. It also
    // makes states that mean the same give the same bytes.
    for (const char touched : rules.shots.touched) out.push_back(touched != 0 ? 1 : 0);
    // Bit n stands for inBand[n], which takeShots relies on when it shifts 1 by the band's index;
    // the bumper lane has the next bit, 0x08.
    out.push_back(static_cast<char>(bit(rules.shots.inBand[0], 0x01) | bit(rules.shots.inBand[1], 0x02) |
                                    bit(rules.shots.inBand[2], 0x04) | bit(rules.shots.inBumperLane, 0x08)));
    const ExtendedProgress& progress = rules.progress;
    putCount(out, static_cast<std::uint32_t>(progress.multiplier));
    out.push_back(static_cast<char>(progress.extraBallLit ? 1 : 0));
    // Counts are unsigned, so the award is moved up by one to let -1 through: -1 is written as 0
    // and 2 as 3. takeProgress takes the one off again.
    putCount(out, static_cast<std::uint32_t>(progress.lastAward + 1));
    // Written as a plain 32-bit pattern, not a count, so negative points would survive the round
    // trip as well.
    putU32(out, static_cast<std::uint32_t>(progress.lastAwardPoints));
    putFloat(out, progress.lastAwardAge);
    const ExtendedTally& given = progress.tally;
    // The order of this list is part of the format; the return of takeProgress reads the tally in
    // the same order.
    for (const int count : {given.awards, given.missions, given.ballSaves, given.extraBalls}) {
        putCount(out, static_cast<std::uint32_t>(count));
    }
}

// A count that fits an int.
bool takeNumber(std::string_view& in, int& value) {
    std::uint32_t count = 0;
    if (!takeCount(in, count) || count > INT32_MAX) return false;
    value = static_cast<int>(count);
    return true;
}

bool takeChain(std::string_view& in, MissionChain::State& chain) {
    // The current place must lie in 0 to length() - 1, while rounds are numbered from 1, so a
    // round of 0 is refused. The counters below need only fit an int.
    if (!takeNumber(in, chain.current) || chain.current >= MissionChain::length() || !takeNumber(in, chain.round) ||
        chain.round < 1) {
        return false;
    }
    for (int& counted : chain.counted) {
        if (!takeNumber(in, counted)) return false;
    }
    return true;
}

bool takeSaver(std::string_view& in, BallSaver::State& saver) {
    std::uint8_t flags = 0;
    if (!takeFlags(in, kSaverAvailableBit | kSaverRunningBit, flags) || !takeFloat(in, saver.elapsed)) return false;
    saver.available = (flags & kSaverAvailableBit) != 0;
    saver.running = (flags & kSaverRunningBit) != 0;
    return true;
}

bool takeShots(std::string_view& in, TableShots::State& shots) {
    std::uint32_t meshes = 0;
    // Each mesh takes one byte, so the count may be no larger than the number of bytes left.
    if (!takeCountOf(in, 1, meshes)) return false;
    shots.touched.resize(meshes);
    for (char& touched : shots.touched) {
        std::uint8_t flag = 0;
        if (!takeFlags(in, 1, flag)) return false;
        touched = static_cast<char>(flag);
    }
    std::uint8_t inside = 0;
    if (!takeFlags(in, 0x0f, inside)) return false;
    // With `inside` at 0x0a, the loop sets inBand[1] alone (0x0a & 0x02), and the 0x08 bit then
    // sets inBumperLane.
    for (std::size_t band = 0; band < shots.inBand.size(); ++band) shots.inBand[band] = (inside & (1u << band)) != 0;
    shots.inBumperLane = (inside & 0x08) != 0;
    return true;
}

bool takeProgress(std::string_view& in, ExtendedProgress& progress) {
    std::uint8_t extraBall = 0;
    int award = 0;
    std::uint32_t points = 0;
    // The award is still one too high here, which is why kAwardKinds itself is allowed: after the
    // subtraction below, lastAward runs from -1 to kAwardKinds - 1.
    if (!takeNumber(in, progress.multiplier) || progress.multiplier < 1 || !takeFlags(in, 1, extraBall) ||
        !takeNumber(in, award) || award > ExtendedRules::kAwardKinds || !takeU32(in, points) ||
        !takeFloat(in, progress.lastAwardAge)) {
        return false;
    }
    progress.extraBallLit = extraBall != 0;
    progress.lastAward = award - 1;
    progress.lastAwardPoints = static_cast<std::int32_t>(points);
    ExtendedTally& given = progress.tally;
    return takeNumber(in, given.awards) && takeNumber(in, given.missions) && takeNumber(in, given.ballSaves) &&
           takeNumber(in, given.extraBalls);
}

bool takeExtended(std::string_view& in, ExtendedState& rules) {
    return takeChain(in, rules.chain) && takeSaver(in, rules.saver) && takeShots(in, rules.shots) &&
           takeProgress(in, rules.progress);
}

// The extended rules are written even when extendedGame is false, so the layout does not depend on
// the flag and takeRules can read them without looking at it.
void putRules(std::string& out, const Game::RulesState& rules) {
    putU32(out, static_cast<std::uint32_t>(rules.score));
    putU32(out, static_cast<std::uint32_t>(rules.ballsLeft));
    out.push_back(static_cast<char>(rules.over ? 1 : 0));
    // Moved up by one like the last award, so a current mission of -1 is written as 0.
    putCount(out, static_cast<std::uint32_t>(rules.currentMission + 1));
    putCount(out, static_cast<std::uint32_t>(rules.targetHits.size()));
    for (const int hits : rules.targetHits) putCount(out, static_cast<std::uint32_t>(hits));
    out.push_back(static_cast<char>(rules.extendedGame ? 1 : 0));
    putExtended(out, rules.extended);
}

bool takeRules(std::string_view& in, Game::RulesState& rules) {
    std::uint32_t score = 0;
    std::uint32_t balls = 0;
    std::uint8_t over = 0;
    std::uint32_t mission = 0;
    std::uint32_t targets = 0;
    // The limit on `mission` keeps the cast to int below in range. Each target's hits are reckoned
    // at one byte or more, which bounds the resize by the bytes left.
    if (!takeU32(in, score) || !takeU32(in, balls) || !takeFlags(in, 1, over) || !takeCount(in, mission) ||
        mission > INT32_MAX || !takeCountOf(in, 1, targets)) {
        return false;
    }
    rules.score = static_cast<std::int32_t>(score);
    rules.ballsLeft = static_cast<std::int32_t>(balls);
    rules.over = over != 0;
    rules.currentMission = static_cast<int>(mission) - 1;
    rules.targetHits.resize(targets);
    for (int& hits : rules.targetHits) {
        if (!takeNumber(in, hits)) return false;
    }
    std::uint8_t extended = 0;
    if (!takeFlags(in, 1, extended) || !takeExtended(in, rules.extended)) return false;
    rules.extendedGame = extended != 0;
    // Balls left travel as an unsigned pattern, so the sign can be judged only after the cast:
    // 0xFFFFFFFF becomes -1 and is refused. The score may be negative.
    return rules.ballsLeft >= 0;
}
}  // namespace

void appendTableState(std::string& out, const TableState& state) {
    putBall(out, state.ball);
    putWorld(out, state.world);
    putFlipper(out, state.leftFlipper);
    putFlipper(out, state.rightFlipper);
    putLauncher(out, state.launcher);
    putRules(out, state.rules);
}

// The && chain fixes the order of reading, which must stay that of appendTableState. Success does
// not mean that `in` is empty: bytes behind the state are left for the caller to judge.
bool takeTableState(std::string_view& in, TableState& state) {
    return takeBall(in, state.ball) && takeWorld(in, state.world) && takeFlipper(in, state.leftFlipper) &&
           takeFlipper(in, state.rightFlipper) && takeLauncher(in, state.launcher) && takeRules(in, state.rules);
}
