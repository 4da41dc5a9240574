// Replays of games played through the player's real input: a scripted keyboard and
// mouse read by Input on a hand-moved clock, its calls recorded in front of a table
// in play. Played back on a freshly set-up table, a replay ends in the very state the
// recorded game ended in, its first game and a later one alike, classic and extended;
// a replay of another table is refused; and ten minutes of play are a few kilobytes.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/LiveTable.h"
#include "game/ReplayPlayback.h"
#include "game/ReplayRecorder.h"
#include "game/ReplayWriter.h"
#include "game/StateHash.h"
#include "game/TableState.h"
#include "input/RecordingControls.h"
#include "input/ScriptedInput.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {
constexpr int kSecond = LiveTable::kStepsPerSecond;   // frames
constexpr float kStartPitch = 0.82486898f;            // the camera's pitch as the game starts it

// The game's controls as the window wires them, onto a table of the test's own and a
// camera that only keeps its angles.
class TableControls final : public GameControls {
public:
    explicit TableControls(LiveTable& playedOn) : table(playedOn) {}

    void pressLeftFlipper() override { table.game().pressLeftFlipper(); }
    void pressRightFlipper() override { table.game().pressRightFlipper(); }
    void nudge(const Vector3& impulse) override { table.game().nudge(impulse); }
    void launch(float power) override { table.game().launch(power); }
    void newGame() override { table.game().newGame(); }
    void newExtendedGame() override { table.game().newExtendedGame(); }
    void quit() override {}
    void addYaw(float radians) override { camera.yaw += radians; }
    void addPitch(float radians) override { camera.pitch += radians; }
    void resetView() override { camera = {0.0f, kStartPitch}; }
    void toggleFullscreen() override {}
    void toggleSound() override {}
    void tiltBegan() override { table.game().tiltBegan(); }

    CameraAngles camera{0.0f, kStartPitch};

private:
    LiveTable& table;
};

bool loadShippedTable(const ScopedTempDir& folder, LiveTable& table) {
    copyShippedTable(folder.path());
    return table.load((folder.path() / "asciitest.txt").string());
}

// A player of the test's own, at the keys: flips when the ball comes down on a
// flipper's side, charges the launcher for a while and lets go, nudges now and then
// (and once in a while until the table tilts), looks at the help, drags the view, and
// starts the next game, classic or extended, a second after one is lost.
class Bot {
public:
    explicit Bot(bool extended) : playsExtended(extended) {}

    std::vector<std::uint8_t> keysAt(int frame, const LiveTable& table) {
        std::vector<std::uint8_t> keys;
        const Vector3& ball = table.ball().position();
        const bool low = ball.z > -4.0f;
        if (low && ball.x < 5.5f) keys.push_back(KeyCode::leftShift);
        if (low && ball.x >= 5.5f && ball.x < 9.9f) keys.push_back(KeyCode::rightShift);
        if (charging > 0) {
            --charging;
            keys.push_back(KeyCode::space);
        } else if (ball.x > 9.9f && ball.z > -3.0f && frame % 7 == 0) {
            charging = 10 + frame % 25;
        }
        if (frame % 400 < 2 || frame % 3000 < 14) keys.push_back(frame % 800 < 400 ? KeyCode::z : KeyCode::slash);
        if (frame % 1000 < 20) keys.push_back(KeyCode::h);
        if (table.game().isOver() && ++overFor > kSecond) {
            overFor = 0;
            keys.push_back(playsExtended ? KeyCode::e : KeyCode::n);
        }
        if (frame == 0 && playsExtended) keys.push_back(KeyCode::e);
        return keys;
    }

    // A drag of the view for a second every minute or so.
    static bool drags(int frame) { return frame % 1900 < kSecond; }

private:
    bool playsExtended;
    int charging = 0;
    int overFor = 0;
};

// A table played for a while by the player through a real Input, every played frame
// recorded as the window records it.
class RecordedPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadShippedTable(folder, table));
        std::string problem;
        ASSERT_TRUE(identifyTable((folder.path() / "asciitest.txt").c_str(), table.world().heightGrid(), identity,
                                  problem))
            << problem;
        recorder.emplace(identity);
        input.initDevices(devices);
    }

    // One frame as the window's frame loop runs it.
    void playFrame(int frame, Bot& player) {
        recorder->frameStarts(table.game());
        devices.keyboard.hold(player.keysAt(frame, table));
        devices.mouse.move(Bot::drags(frame) ? 3 : 0, Bot::drags(frame) ? -1 : 0, Bot::drags(frame));
        input.handleCommandKeys();
        input.updateMouseLook(800, 600);
        table.step();
        const HudInput hud{input.isHelpShown(), input.isTilted(), input.isLauncherCharging(), input.launcherCharge(),
                           input.isTiltWarning(), 800, false};
        const ReplayFrame frameRecorded{recorded.takeFrame(), hud, controls.camera};
        recorder->framePlayed(frameRecorded, table.game());
        everyFrame.add(frameRecorded);
        clock.advance(scripted::kFrameMillis);
    }

    // Plays frames until `frames` have been played or, if asked, the recorded game is lost.
    int play(int frames, Bot& player, bool untilLost = false) {
        for (int frame = 0; frame < frames; ++frame) {
            playFrame(played++, player);
            if (untilLost && recorder->gameJustEnded()) return frame + 1;
        }
        return frames;
    }

    ScopedTempDir folder;
    LiveTable table;
    TableIdentity identity;
    std::optional<ReplayRecorder> recorder;
    ReplayWriter everyFrame;   ///< every frame since the table was set up, as one replay
    TableState firstState;
    scripted::ManualClock clock;
    scripted::System devices;
    TableControls controls{table};
    RecordingControls recorded{controls};
    Input input{recorded};
    int played = 0;
};

struct PlayedBack {
    bool begun = false;
    std::string problem;
    std::uint32_t frames = 0;
    std::int32_t score = 0;
    std::uint64_t hash = 0;
    std::uint64_t recordedHash = 0;
};

// The replay played on a table set up afresh in a folder of its own.
PlayedBack playBack(const std::string& replay, const TableIdentity& identity) {
    ScopedTempDir folder;
    LiveTable table;
    PlayedBack result;
    if (!loadShippedTable(folder, table)) return result;
    ReplayReader reader;
    if (!reader.open(replay, result.problem)) return result;
    ReplayPlayback playback;
    result.begun = playback.begin(std::move(reader), identity, table.level(), table.game(), result.problem);
    if (!result.begun) return result;
    while (playback.playFrame()) table.step();
    result.frames = playback.framesPlayed();
    result.score = table.game().player().score();
    result.hash = playback.stateHashNow();
    result.recordedHash = playback.recordedEnd().stateHash;
    return result;
}

void expectSameEnd(const PlayedBack& back, const ReplayEnd& recorded) {
    ASSERT_TRUE(back.begun) << back.problem;
    EXPECT_EQ(back.frames, recorded.frames);
    EXPECT_EQ(back.score, recorded.score);
    EXPECT_EQ(back.hash, recorded.stateHash);
    EXPECT_EQ(back.recordedHash, recorded.stateHash);
}

ReplayEnd endOf(const std::string& replay) {
    ReplayReader reader;
    std::string problem;
    EXPECT_TRUE(reader.open(replay, problem)) << problem;
    return reader.end();
}
}  // namespace

class RecordedGames : public RecordedPlay, public ::testing::WithParamInterface<bool> {};

TEST_P(RecordedGames, EachLostGamePlaysBackToTheStateItEndedIn) {
    Bot player(GetParam());
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        play(20 * 60 * kSecond, player, true);
        ASSERT_TRUE(recorder->gameJustEnded()) << "the game went on for twenty minutes";
        ASSERT_EQ(table.game().isExtended(), GetParam());
        const std::string replay = recorder->replay(table.game());
        const ReplayEnd end = endOf(replay);
        EXPECT_EQ(end.score, table.game().player().score());
        EXPECT_GT(end.score, 0);
        expectSameEnd(playBack(replay, identity), end);
    }
}

INSTANTIATE_TEST_SUITE_P(ClassicAndExtended, RecordedGames, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& game) { return game.param ? "Extended" : "Classic"; });

TEST_F(RecordedPlay, AGameStillGoingPlaysBackToWhereItStands) {
    Bot player(false);
    play(40 * kSecond, player);
    ASSERT_TRUE(recorder->isRecording());
    const std::string replay = recorder->replay(table.game());
    expectSameEnd(playBack(replay, identity), endOf(replay));
}

TEST_F(RecordedPlay, AReplayOfAnotherTableIsRefused) {
    Bot player(false);
    play(5 * kSecond, player);
    const std::string replay = recorder->replay(table.game());
    for (TableIdentity other : {TableIdentity{identity.levelFile ^ 1, identity.heightGrid},
                                TableIdentity{identity.levelFile, identity.heightGrid ^ 1}}) {
        const PlayedBack back = playBack(replay, other);
        EXPECT_FALSE(back.begun);
        EXPECT_EQ(back.problem, "it was played on another table (its level file or height grid differ)");
    }
}

// The size of a replay of ten minutes of play, games one after another, recorded as
// one replay from the table's start (frames of a lost game cost what any frame costs).
TEST_F(RecordedPlay, TenMinutesOfPlayAreAFewKilobytesAndPlayBackExactly) {
    constexpr int kTenMinutes = 10 * 60 * kSecond;
    Bot player(true);
    captureTable(table.game(), firstState);
    play(kTenMinutes, player);
    const std::string replay = everyFrame.file({identity, firstState}, {table.game().player().score(),
                                                                         table.game().player().ballsLeft(), 0,
                                                                         stateHash(table.game())});
    std::printf("ten minutes of play: %zu bytes (%zu of them the table's state at the start)\n", replay.size(),
                [&] {
                    std::string state;
                    appendTableState(state, firstState);
                    return state.size();
                }());
    RecordProperty("tenMinutesBytes", static_cast<int>(replay.size()));
    EXPECT_LT(replay.size(), 64u * 1024u);
    expectSameEnd(playBack(replay, identity), endOf(replay));
}

// A game nobody touched (the game started and closed again) is not kept over the last one.
TEST_F(RecordedPlay, AGameIsPlayedOnceThePlayersInputActsOnIt) {
    const auto frameWith = [&](const std::vector<std::uint8_t>& keys) {
        recorder->frameStarts(table.game());
        devices.keyboard.hold(keys);
        input.handleCommandKeys();
        table.step();
        recorder->framePlayed({recorded.takeFrame(), {}, controls.camera}, table.game());
    };
    for (int frame = 0; frame < 3 * kSecond; ++frame) frameWith({KeyCode::h});
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_FALSE(recorder->wasPlayed()) << "the help is no play";
    frameWith({KeyCode::leftShift});
    EXPECT_TRUE(recorder->wasPlayed());
}
