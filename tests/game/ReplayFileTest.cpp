// The replay file: every frame comes back bit for bit, unchanged frames cost next to
// nothing, and a file that is cut short, damaged, forged or not a replay at all is
// refused before any frame is played.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/ReplayCoding.h"
#include "game/ReplayReader.h"
#include "game/ReplayWriter.h"

namespace {
constexpr TableIdentity kTable{0x1122334455667788ull, 0x99aabbccddeeff00ull};
// The frame count stays 0 here because the writer fills in the number of frames added to it. The
// tests therefore compare the count read back with the length of their own list.
constexpr ReplayEnd kEnd{1234, 0, 0, 0xfeedfacecafebeefull};

// A table's state with something in every part.
ReplayStart start() {
    // Every value must lie inside the limits the reader checks, or the tests that open a file with
    // this start would be refused: layer 1 passes where 2 does not, and launch power 47.25 passes
    // where 51 does not.
    TableState state;
    state.ball.position = {10.5f, 0.311f, -2.0f};
    state.ball.velocity = {-0.25f, 0.0f, 33.3f};
    state.ball.layer = 1;
    state.ball.recentTravel[0] = 0.5f;
    state.ball.travelCount = 2;
    // 29.999998 is the float just below 30, so any rounding on the way through the file would
    // show.
    state.world = {29.999998f, 60.0f, true, false, true};
    state.leftFlipper = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {2.5f, 0.3f, -1.5f}};
    state.rightFlipper = {{{-1, 2, -3}, {4, -5, 6}, {-7, 8, -9}}, {7.5f, 0.3f, -1.5f}};
    state.launcher = {true, true, 47.25f};
    state.rules.score = 2147483647;
    state.rules.ballsLeft = 2;
    state.rules.over = true;
    state.rules.currentMission = 0;
    state.rules.targetHits = {3, 0, 1, 4000000};
    state.rules.extendedGame = true;
    state.rules.extended.chain = {4, 2, {1, 0, 3, 2}};
    state.rules.extended.saver = {true, true, 7.9f};
    state.rules.extended.shots = {{0, 1, 0, 0, 1}, {true, false, true}, true};
    state.rules.extended.progress = {5, true, 9, 2500, 1.5f, {12, 3, 1, 2}};
    return {kTable, state};
}

// Takes a plain function pointer, so the lambdas passed in may not capture anything.
ReplayFrame frameWith(void (*change)(ReplayFrame&)) {
    ReplayFrame frame;
    frame.camera = {0.0f, 0.82486898f};
    change(frame);
    return frame;
}

// A frame for every kind of change, each after a few unchanged frames.
std::vector<ReplayFrame> everyKindOfChange() {
    // Each entry starts again from the common frame, so going from one to the next also undoes the
    // last change: the left flipper is let go in the frame where the right one is pressed. The
    // ends of the ranges are here too, launch powers 0 and 50 and a charge of 1, which the reader
    // must accept.
    const std::vector<ReplayFrame> changes = {
        frameWith([](ReplayFrame&) {}),
        frameWith([](ReplayFrame& f) { f.controls.leftFlipper = true; }),
        frameWith([](ReplayFrame& f) { f.controls.rightFlipper = f.controls.nudgeLeft = true; }),
        frameWith([](ReplayFrame& f) { f.controls.nudgeRight = f.controls.newGame = true; }),
        frameWith([](ReplayFrame& f) { f.controls.newExtendedGame = f.controls.tiltBegan = true; }),
        frameWith([](ReplayFrame& f) { f.hud.launcherCharging = true; f.hud.launcherCharge = 0.034f; }),
        frameWith([](ReplayFrame& f) { f.hud.launcherCharging = true; f.hud.launcherCharge = 1.0f; }),
        frameWith([](ReplayFrame& f) { f.controls.launched = true; f.controls.launchPower = 50.0f; }),
        frameWith([](ReplayFrame& f) { f.controls.launched = true; f.controls.launchPower = 0.0f; }),
        frameWith([](ReplayFrame& f) { f.hud.helpShown = f.hud.tilted = f.hud.tiltWarning = true; }),
        frameWith([](ReplayFrame& f) { f.camera = {-0.052359834f, 1.3962622f}; }),
        frameWith([](ReplayFrame& f) { f.camera = {-1234.5f, -1.3962622f}; f.controls.leftFlipper = true; }),
        frameWith([](ReplayFrame& f) { f.camera.yaw = -0.0f; }),
    };
    std::vector<ReplayFrame> frames;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Puts i % 3 copies of the previous entry before the new one: none before entry 0, one
        // before entry 1, two before entry 2, none before entry 3, so 13 entries become 25 frames.
        // The value is evaluated even when no copy is made, so entry 0 needs the default frame to
        // avoid an index below zero.
        frames.insert(frames.end(), i % 3, i == 0 ? ReplayFrame() : changes[i - 1]);
        frames.push_back(changes[i]);
    }
    return frames;
}

std::string fileOf(const std::vector<ReplayFrame>& frames, const ReplayStart& from = start()) {
    ReplayWriter writer;
    for (const ReplayFrame& frame : frames) writer.add(frame);
    return writer.file(from, kEnd);
}

// Unlike ==, this tells -0.0f from 0.0f and finds a NaN equal to itself.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

void expectSameFrame(const ReplayFrame& read, const ReplayFrame& written, std::size_t index) {
    SCOPED_TRACE("frame " + std::to_string(index));
    const ReplayControls& a = read.controls;
    const ReplayControls& b = written.controls;
    EXPECT_EQ(a.leftFlipper, b.leftFlipper);
    EXPECT_EQ(a.rightFlipper, b.rightFlipper);
    EXPECT_EQ(a.nudgeRight, b.nudgeRight);
    EXPECT_EQ(a.nudgeLeft, b.nudgeLeft);
    EXPECT_EQ(a.newGame, b.newGame);
    EXPECT_EQ(a.newExtendedGame, b.newExtendedGame);
    EXPECT_EQ(a.tiltBegan, b.tiltBegan);
    EXPECT_EQ(a.launched, b.launched);
    // The power counts only in a frame that launches; the launcher's charge below is compared in
    // every frame, charging or not.
    if (b.launched) {
        EXPECT_TRUE(sameBits(a.launchPower, b.launchPower));
    }
    EXPECT_EQ(read.hud.helpShown, written.hud.helpShown);
    EXPECT_EQ(read.hud.tilted, written.hud.tilted);
    EXPECT_EQ(read.hud.tiltWarning, written.hud.tiltWarning);
    EXPECT_EQ(read.hud.launcherCharging, written.hud.launcherCharging);
    EXPECT_TRUE(sameBits(read.hud.launcherCharge, written.hud.launcherCharge));
    EXPECT_TRUE(sameBits(read.camera.yaw, written.camera.yaw));
    EXPECT_TRUE(sameBits(read.camera.pitch, written.camera.pitch));
}

// Takes its own copy, so callers can go on using their bytes. A file that is accepted fails the
// test here without stopping it, and the message is returned for the caller to check.
std::string refusal(std::string bytes) {
    ReplayReader reader;
    std::string problem;
    EXPECT_FALSE(reader.open(std::move(bytes), problem));
    return problem;
}

// The bytes with their checksum made good again: a forged or miswritten file.
std::string resealed(std::string bytes) {
    // The checksum is the tail of the file, so the input must hold at least kChecksumBytes bytes.
    bytes.resize(bytes.size() - replay_coding::kChecksumBytes);
    // The hash is worked out before putU64 appends anything, so it covers exactly the bytes in
    // front of the checksum.
    replay_coding::putU64(bytes, replay_coding::fnv1a(bytes));
    return bytes;
}
}  // namespace

TEST(ReplayFile, GivesBackEveryFrameItsStartAndItsEndBitForBit) {
    const std::vector<ReplayFrame> frames = everyKindOfChange();
    ReplayReader reader;
    std::string problem;
    ASSERT_TRUE(reader.open(fileOf(frames), problem)) << problem;
    EXPECT_EQ(reader.start().table, kTable);
    std::string stateRead;
    std::string stateWritten;
    // The states are compared as the bytes appendTableState makes of them, which saves a second
    // list of their fields here.
    appendTableState(stateRead, reader.start().snapshot);
    appendTableState(stateWritten, start().snapshot);
    EXPECT_EQ(stateRead, stateWritten);
    EXPECT_EQ(reader.end().score, kEnd.score);
    EXPECT_EQ(reader.end().ballsLeft, kEnd.ballsLeft);
    EXPECT_EQ(reader.end().frames, frames.size());
    EXPECT_EQ(reader.end().stateHash, kEnd.stateHash);
    // The second pass shows that rewind brings back the first frame even after next has run off
    // the end. Frames are stored as changes to the ones before, so whatever decoding builds on
    // must go back too, not just the position.
    for (int pass = 0; pass < 2; ++pass) {
        ReplayFrame read;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            ASSERT_TRUE(reader.next(read));
            expectSameFrame(read, frames[i], i);
        }
        EXPECT_FALSE(reader.next(read));
        reader.rewind();
    }
}

TEST(ReplayFile, FramesThatChangeNothingCostNextToNothing) {
    const std::string empty = fileOf({});
    // 30 frames a second for ten minutes are 18,000 equal frames.
    std::vector<ReplayFrame> idle(30 * 60 * 10, frameWith([](ReplayFrame&) {}));
    // Ten minutes at rest, then one held flipper for a second.
    const std::string resting = fileOf(idle);
    idle.insert(idle.end(), 30, frameWith([](ReplayFrame& f) { f.controls.leftFlipper = true; }));
    const std::string flipped = fileOf(idle);
    // 16 bytes for 18,000 frames leave no room for a cost per frame: a run of unchanged frames has
    // to be stored as a count.
    EXPECT_LE(resting.size(), empty.size() + 16);
    EXPECT_LE(flipped.size(), resting.size() + 8);
}

TEST(ReplayFile, AFileCanBeMadeAtAnyFrameWhileTheWriterGoesOn) {
    const std::vector<ReplayFrame> frames = everyKindOfChange();
    ReplayWriter writer;
    std::vector<std::string> files;
    for (const ReplayFrame& frame : frames) {
        writer.add(frame);
        // The file must close the run of unchanged frames in progress without disturbing the
        // writer. The file made at index 3, for example, ends on the first of two repeated frames,
        // and the run goes on in the next one.
        files.push_back(writer.file(start(), kEnd));
    }
    // The files are read only after the writer has taken every frame, and file number `made` must
    // still hold exactly frames 0 to `made`.
    for (std::size_t made = 0; made < files.size(); ++made) {
        ReplayReader reader;
        std::string problem;
        ASSERT_TRUE(reader.open(files[made], problem)) << problem;
        EXPECT_EQ(reader.end().frames, made + 1);
        ReplayFrame read;
        for (std::size_t i = 0; i <= made; ++i) {
            ASSERT_TRUE(reader.next(read));
            expectSameFrame(read, frames[i], i);
        }
        EXPECT_FALSE(reader.next(read));
    }
}

TEST(ReplayFile, RefusesAFileCutShortAtAnyByteOrWithAnyByteChanged) {
    const std::string good = fileOf(everyKindOfChange());
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        // Only some message is asked for, since the wording depends on the place of the cut: an
        // empty file is no replay, while one short of its last byte is damaged.
        EXPECT_FALSE(refusal(good.substr(0, length)).empty());
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        // The lowest bit, the highest bit and all eight. None of the masks is 0, so the XOR
        // changes the byte whatever it held. The loop runs over the checksum's own bytes as well.
        for (const int flip : {0x01, 0x80, 0xff}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " flipped by " + std::to_string(flip));
            std::string changed = good;
            changed[at] = static_cast<char>(changed[at] ^ flip);
            EXPECT_FALSE(refusal(changed).empty());
        }
    }
}

TEST(ReplayFile, SaysInAFewWordsWhyAFileIsRefused) {
    const std::string good = fileOf(everyKindOfChange());
    std::string otherVersion = good;
    // The version number comes straight after the magic bytes, so this changes its first byte.
    otherVersion[replay_coding::kMagic.size()] = 2;
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    };
    // The resealed cases have a good checksum, so another check must find what is wrong. In the
    // last one an x goes in before the final 8 bytes, the old checksum, and resealing covers it:
    // the reader has to notice that bytes are left over after the recorded end.
    const Case cases[] = {
        {"empty", "", "it is not a replay file"},
        {"a score file", "500\n120\n7\n", "it is not a replay file"},
        {"another version", resealed(otherVersion), "it was written by another version of the game"},
        {"cut short", good.substr(0, good.size() - 1), "it is damaged or cut short"},
        {"a byte more", good + "x", "it is damaged or cut short"},
        {"a trailing byte resealed", resealed(good.substr(0, good.size() - 8) + "x" + good.substr(good.size() - 8)),
         "it is damaged or cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal(c.bytes), c.problem);
    }
}

TEST(ReplayFile, RefusesValuesTheGameCouldNotHaveRecordedEvenWithAGoodChecksum) {
    const auto withFrame = [](void (*change)(ReplayFrame&)) { return resealed(fileOf({frameWith(change)})); };
    // These files hold no frames, so the refusal can only come from the start state.
    const auto withStart = [](void (*change)(TableState&)) {
        ReplayStart changed = start();
        change(changed.snapshot);
        return resealed(fileOf({}, changed));
    };
    // Many of these lie just past a value accepted elsewhere: power 50.5 against 50, layer 2
    // against 1. Setting an index to MissionChain::length() or kAwardKinds tries the first one
    // past the end.
    const std::string cases[] = {
        withFrame([](ReplayFrame& f) { f.controls.launched = true; f.controls.launchPower = 50.5f; }),
        withFrame([](ReplayFrame& f) { f.controls.launched = true; f.controls.launchPower = -1.0f; }),
        withFrame([](ReplayFrame& f) {
            f.controls.launched = true;
            // NaN is neither below 0 nor above 50, so a check that looks only for values outside
            // the range lets it through; the range test has to be one that NaN fails.
            f.controls.launchPower = std::numeric_limits<float>::quiet_NaN();
        }),
        withFrame([](ReplayFrame& f) { f.hud.launcherCharge = 1.5f; }),
        withFrame([](ReplayFrame& f) { f.camera.yaw = std::numeric_limits<float>::infinity(); }),
        withFrame([](ReplayFrame& f) { f.camera.pitch = std::numeric_limits<float>::quiet_NaN(); }),
        withStart([](TableState& s) { s.ball.layer = 2; }),
        withStart([](TableState& s) { s.ball.travelCount = 6; }),
        withStart([](TableState& s) { s.ball.velocity.x = std::numeric_limits<float>::infinity(); }),
        withStart([](TableState& s) { s.leftFlipper.corners[1].y = std::numeric_limits<float>::quiet_NaN(); }),
        withStart([](TableState& s) { s.world.rightAngle = std::numeric_limits<float>::quiet_NaN(); }),
        withStart([](TableState& s) { s.launcher.launchPower = 51.0f; }),
        withStart([](TableState& s) { s.rules.ballsLeft = -1; }),
        withStart([](TableState& s) { s.rules.extended.chain.current = MissionChain::length(); }),
        withStart([](TableState& s) { s.rules.extended.chain.round = 0; }),
        withStart([](TableState& s) { s.rules.extended.progress.multiplier = 0; }),
        withStart([](TableState& s) { s.rules.extended.progress.lastAward = ExtendedRules::kAwardKinds; }),
        withStart([](TableState& s) { s.rules.extended.progress.lastAwardAge = std::numeric_limits<float>::infinity(); }),
    };
    for (const std::string& bytes : cases) EXPECT_EQ(refusal(bytes), "it is damaged or cut short");
}

TEST(ReplayFile, RefusesMoreFramesThanADayOfPlayWithoutPlayingThemThrough) {
    // Built by hand, since going through the writer would mean adding more than kMostFrames frames
    // one by one. The order here must follow the file format: magic, version, table identity,
    // start state, runs, recorded end, checksum.
    std::string bytes(replay_coding::kMagic);
    replay_coding::putU16(bytes, replay_coding::kVersion);
    replay_coding::putU64(bytes, 0);
    replay_coding::putU64(bytes, 0);
    appendTableState(bytes, start().snapshot);
    // Each run is a count of unchanged frames followed by one changed frame. Neither passes the
    // limit alone, only their sum: with a limit of 1000 it would be 500 + 1 + 500 + 1 = 1002. The
    // flipper goes down in the first and up in the second, so both are real changes.
    for (int run = 0; run < 2; ++run) {
        replay_coding::putCount(bytes, ReplayReader::kMostFrames / 2);
        bytes.push_back(static_cast<char>(replay_coding::kControlsFollow));
        bytes.push_back(static_cast<char>(run == 0 ? replay_coding::kLeftFlipperBit : 0));
    }
    // A run of no frames with no change marks the end of the frames.
    replay_coding::putCount(bytes, 0);
    bytes.push_back(0);
    // The recorded total agrees with the runs, so the limit is the only reason left to refuse the
    // file.
    replay_coding::putCount(bytes, ReplayReader::kMostFrames + 2);
    bytes.append(16, '\0');
    replay_coding::putU64(bytes, replay_coding::fnv1a(bytes));
    EXPECT_EQ(refusal(bytes), "it holds more frames than a day of play");
}
