#include <bit>
#include <climits>
#include <cmath>

#include "game/ReplayCoding.h"
#include "game/TableState.h"
#include "table/TableFrame.h"

using namespace replay_coding;

namespace {
constexpr std::uint8_t kLeftPressedBit = 0x01;
constexpr std::uint8_t kRightPressedBit = 0x02;
constexpr std::uint8_t kResetRequestedBit = 0x04;
constexpr std::uint8_t kBallRestingBit = 0x01;
constexpr std::uint8_t kFireRequestedBit = 0x02;
constexpr std::uint8_t kSaverAvailableBit = 0x01;
constexpr std::uint8_t kSaverRunningBit = 0x02;
constexpr std::size_t kVectorBytes = 3 * sizeof(float);

std::uint8_t bit(bool on, std::uint8_t value) { return on ? value : std::uint8_t{0}; }

void putFloat(std::string& out, float value) { putU32(out, std::bit_cast<std::uint32_t>(value)); }

void putVector(std::string& out, const Vector3& v) {
    putFloat(out, v.x);
    putFloat(out, v.y);
    putFloat(out, v.z);
}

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
    if (!takeVector(in, ball.position) || !takeVector(in, ball.velocity) || !takeU8(in, layer) || layer > 1) {
        return false;
    }
    for (float& travel : ball.recentTravel) {
        if (!takeFloat(in, travel)) return false;
    }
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
    if (!takeFloat(in, world.leftAngle) || !takeFloat(in, world.rightAngle) ||
        !takeFlags(in, kLeftPressedBit | kRightPressedBit | kResetRequestedBit, flags)) {
        return false;
    }
    world.leftPressed = (flags & kLeftPressedBit) != 0;
    world.rightPressed = (flags & kRightPressedBit) != 0;
    world.resetRequested = (flags & kResetRequestedBit) != 0;
    return true;
}

void putFlipper(std::string& out, const FlipperCorners& flipper) {
    putCount(out, static_cast<std::uint32_t>(flipper.corners.size()));
    for (const Vector3& corner : flipper.corners) putVector(out, corner);
    putVector(out, flipper.tip);
}

bool takeFlipper(std::string_view& in, FlipperCorners& flipper) {
    std::uint32_t count = 0;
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
    return launcher.launchPower >= 0.0f && launcher.launchPower <= table_frame::kFullLaunchSpeed;
}

void putExtended(std::string& out, const ExtendedRules::State& rules) {
    putCount(out, static_cast<std::uint32_t>(rules.chain.current));
    putCount(out, static_cast<std::uint32_t>(rules.chain.round));
    for (const int counted : rules.chain.counted) putCount(out, static_cast<std::uint32_t>(counted));
    out.push_back(static_cast<char>(bit(rules.saver.available, kSaverAvailableBit) |
                                    bit(rules.saver.running, kSaverRunningBit)));
    putFloat(out, rules.saver.elapsed);
    putCount(out, static_cast<std::uint32_t>(rules.shots.touched.size()));
    for (const char touched : rules.shots.touched) out.push_back(touched != 0 ? 1 : 0);
    out.push_back(static_cast<char>(bit(rules.shots.inBand[0], 0x01) | bit(rules.shots.inBand[1], 0x02) |
                                    bit(rules.shots.inBand[2], 0x04) | bit(rules.shots.inRightShot, 0x08)));
    putCount(out, static_cast<std::uint32_t>(rules.multiplier));
    out.push_back(static_cast<char>(rules.extraBallLit ? 1 : 0));
    for (const int given : {rules.given.awards, rules.given.missions, rules.given.ballSaves, rules.given.extraBalls}) {
        putCount(out, static_cast<std::uint32_t>(given));
    }
}

// A count that fits an int.
bool takeNumber(std::string_view& in, int& value) {
    std::uint32_t count = 0;
    if (!takeCount(in, count) || count > INT32_MAX) return false;
    value = static_cast<int>(count);
    return true;
}

bool takeExtended(std::string_view& in, ExtendedRules::State& rules) {
    if (!takeNumber(in, rules.chain.current) || rules.chain.current >= MissionChain::length() ||
        !takeNumber(in, rules.chain.round) || rules.chain.round < 1) {
        return false;
    }
    for (int& counted : rules.chain.counted) {
        if (!takeNumber(in, counted)) return false;
    }
    std::uint8_t saver = 0;
    std::uint32_t meshes = 0;
    if (!takeFlags(in, kSaverAvailableBit | kSaverRunningBit, saver) || !takeFloat(in, rules.saver.elapsed) ||
        !takeCountOf(in, 1, meshes)) {
        return false;
    }
    rules.saver.available = (saver & kSaverAvailableBit) != 0;
    rules.saver.running = (saver & kSaverRunningBit) != 0;
    rules.shots.touched.resize(meshes);
    for (char& touched : rules.shots.touched) {
        std::uint8_t flag = 0;
        if (!takeFlags(in, 1, flag)) return false;
        touched = static_cast<char>(flag);
    }
    std::uint8_t inside = 0;
    std::uint8_t extraBall = 0;
    if (!takeFlags(in, 0x0f, inside) || !takeNumber(in, rules.multiplier) || rules.multiplier < 1 ||
        !takeFlags(in, 1, extraBall)) {
        return false;
    }
    for (std::size_t band = 0; band < rules.shots.inBand.size(); ++band) {
        rules.shots.inBand[band] = (inside & (1u << band)) != 0;
    }
    rules.shots.inRightShot = (inside & 0x08) != 0;
    rules.extraBallLit = extraBall != 0;
    return takeNumber(in, rules.given.awards) && takeNumber(in, rules.given.missions) &&
           takeNumber(in, rules.given.ballSaves) && takeNumber(in, rules.given.extraBalls);
}

void putRules(std::string& out, const Game::RulesState& rules) {
    putU32(out, static_cast<std::uint32_t>(rules.score));
    putU32(out, static_cast<std::uint32_t>(rules.ballsLeft));
    out.push_back(static_cast<char>(rules.over ? 1 : 0));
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

bool takeTableState(std::string_view& in, TableState& state) {
    return takeBall(in, state.ball) && takeWorld(in, state.world) && takeFlipper(in, state.leftFlipper) &&
           takeFlipper(in, state.rightFlipper) && takeLauncher(in, state.launcher) && takeRules(in, state.rules);
}

std::uint64_t stateHash(const TableState& state) {
    std::string bytes;
    appendTableState(bytes, state);
    return fnv1a(bytes);
}
