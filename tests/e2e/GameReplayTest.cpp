// Replays end to end: a game played in the recording game's window with real X key
// events (flipper taps shorter than a frame among them) is kept as the last game's
// replay; shown in this build's window with --replay and played headless by this
// build's checker it ends with the same score, frames and state hash. (The sanitizer
// build's recording game is the plain build's, so there the replay crosses builds.)
// A cut, damaged or foreign replay, or one of another table, is refused in one line
// with status 2; one whose recorded end is not where it leads is played and said to
// differ. Left at "Game Over", the game shows its best game by itself.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "game/AttractTimer.h"
#include "game/ReplayCoding.h"
#include "support/GameProcess.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"
#include "support/WindowImage.h"

namespace {
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kLastGame = "replays/last.replay";
constexpr int kFlipperTaps = 8;

// The checker's replay in the folder: its status and what it printed.
CommandResult checkReplay(const fs::path& folder, const std::string& replay, const std::string& extra = "") {
    return runShell("cd '" + folder.string() + "' && '" PINBALL_TABLECHECK_PATH "' " + extra + " --replay '" + replay +
                    "' asciitest.txt 2>/dev/null");
}

// The frames in which the trace shows the left flipper's key go down.
int leftFlipperPresses(const std::string& trace) {
    int presses = 0;
    bool held = false;
    for (std::size_t at = trace.find("replay step "); at != std::string::npos; at = trace.find("replay step ", at + 1)) {
        const bool down = trace.compare(trace.find(" keys ", at) + 6, 1, "L") == 0;
        presses += down && !held ? 1 : 0;
        held = down;
    }
    return presses;
}

bool isRed(Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; }

int count(const std::string& text, const std::string& what) {
    int found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
    return found;
}

class GameReplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        copyShippedTable(folder.path());
    }

    // Plays a short game in the recording game's window and quits with Q.
    void playAGame() {
        GameOptions recording;
        recording.program = PINBALL_RECORDING_GAME_PATH;
        GameProcess game(folder.path(), server, recording);
        ASSERT_TRUE(game.waitForOutput("Level loaded correctly.\n")) << game.debugOutput();
        const std::string window = game.findWindow();
        ASSERT_FALSE(window.empty());
        keys("windowfocus --sync " + window);
        std::this_thread::sleep_for(1s);   // the first ball rolls onto the launcher
        keys("keydown space");
        std::this_thread::sleep_for(700ms);
        keys("keyup space");
        // Taps: xdotool presses and lets go at once, well inside one frame.
        for (int tap = 0; tap < kFlipperTaps; ++tap) {
            keys("key Shift_L");
            std::this_thread::sleep_for(250ms);
            keys("keydown Shift_R");
            std::this_thread::sleep_for(120ms);
            keys("keyup Shift_R");
        }
        keys("key z");
        keys("keydown h");
        std::this_thread::sleep_for(300ms);
        keys("keyup h");
        keys("mousemove --window " + window + " 400 300 mousedown 1 mousemove_relative 40 10 mouseup 1");
        std::this_thread::sleep_for(500ms);
        keys("key q");
        ASSERT_EQ(game.waitForExit(), std::optional<int>(0)) << game.debugOutput();
        recordedLog = game.debugOutput();
        ASSERT_TRUE(fs::is_regular_file(folder.path() / kLastGame));
    }

    void keys(const std::string& xdotoolArguments) const { server.run("xdotool " + xdotoolArguments); }

    // The game shown with --replay FILE in a window on the server, to its end.
    struct Shown {
        std::optional<int> status;
        std::string output;
    };
    Shown show(const fs::path& in, const std::string& replay) {
        GameOptions replaying;
        replaying.arguments = {"--replay", replay};
        GameProcess game(in, server, replaying);
        Shown shown;
        shown.status = game.waitForExit(120s);
        shown.output = game.debugOutput();
        return shown;
    }

    XServer server;
    ScopedTempDir folder;
    std::string recordedLog;
};
}  // namespace

TEST_F(GameReplay, AGamePlayedWithRealKeysEndsAlikeShownInTheWindowAndPlayedHeadless) {
    playAGame();
    if (HasFatalFailure()) return;

    const CommandResult headless = checkReplay(folder.path(), kLastGame);
    EXPECT_EQ(headless.status, 0) << headless.output;
    int score = 0;
    int balls = 0;
    int frames = 0;
    const std::size_t ended = headless.output.find(": score ");
    ASSERT_NE(ended, std::string::npos) << headless.output;
    ASSERT_EQ(std::sscanf(headless.output.c_str() + ended, ": score %d, balls %d, frames %d", &score, &balls, &frames), 3)
        << headless.output;
    EXPECT_NE(headless.output.find("matches the recorded one"), std::string::npos) << headless.output;
    EXPECT_GT(frames, 5 * 30) << "a game of several seconds";
    // Every tap was seen: the tap latch held each one down for a frame of its own.
    EXPECT_GE(leftFlipperPresses(checkReplay(folder.path(), kLastGame, "--trace").output), kFlipperTaps);

    const Shown shown = show(folder.path(), kLastGame);
    EXPECT_EQ(shown.status, std::optional<int>(0)) << shown.output;
    EXPECT_NE(shown.output.find("Replay started: replays/last.replay\n"), std::string::npos) << shown.output;
    const std::string endLine = "Replay ended: score " + std::to_string(score) + ", frames " + std::to_string(frames) + "\n";
    EXPECT_NE(shown.output.find(endLine), std::string::npos) << shown.output;
    EXPECT_EQ(shown.output.find("not the one recorded"), std::string::npos) << shown.output;
    // The replayed game met the table as the played one did.
    for (const char* line : {"Hole has been hit\n", "collision detected\n", "Award: ", "TARGET #"}) {
        EXPECT_EQ(count(shown.output, line), count(recordedLog, line)) << line;
    }
}

// The replay with another state hash at its end (the eight bytes before the checksum),
// its checksum made good: what a change to the game since the recording looks like.
std::string withAnotherEnd(std::string replay) {
    const std::size_t hashAt = replay.size() - 2 * replay_coding::kChecksumBytes;
    replay[hashAt] = static_cast<char>(replay[hashAt] ^ 0x01);
    replay.resize(replay.size() - replay_coding::kChecksumBytes);
    replay_coding::putU64(replay, replay_coding::fnv1a(replay));
    return replay;
}

TEST_F(GameReplay, AReplayWhoseEndIsNotWhereItLeadsIsPlayedAndSaidToDiffer) {
    playAGame();
    if (HasFatalFailure()) return;
    folder.write("changed.replay", withAnotherEnd(folder.read(kLastGame)));
    const CommandResult headless = checkReplay(folder.path(), "changed.replay");
    EXPECT_EQ(headless.status, 1) << headless.output;
    EXPECT_NE(headless.output.find("differs from the recorded"), std::string::npos) << headless.output;
    const Shown shown = show(folder.path(), "changed.replay");
    EXPECT_EQ(shown.status, std::optional<int>(0)) << shown.output;
    EXPECT_EQ(count(shown.output, "is not the one recorded"), 1) << shown.output;
}

TEST_F(GameReplay, ACutDamagedForeignOrOtherTablesReplayIsRefusedInOneLine) {
    playAGame();
    if (HasFatalFailure()) return;
    const std::string good = folder.read(kLastGame);
    std::string damaged = good;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x20);
    folder.write("cut.replay", good.substr(0, good.size() / 2));
    folder.write("damaged.replay", damaged);
    folder.write("foreign.replay", "500\n120\n7\n");
    // The same table with one more line of comment after its last material.
    ScopedTempDir changed;
    copyShippedTable(changed.path());
    changed.write("asciitest.txt", changed.read("asciitest.txt") + "# a changed table\n");
    fs::copy_file(folder.path() / "height.txt", changed.path() / "height.txt", fs::copy_options::overwrite_existing);
    changed.write("other.replay", good);
    const struct {
        const fs::path& in;
        const char* replay;
        const char* why;
    } cases[] = {
        {folder.path(), "cut.replay", "it is damaged or cut short"},
        {folder.path(), "damaged.replay", "it is damaged or cut short"},
        {folder.path(), "foreign.replay", "it is not a replay file"},
        {folder.path(), "missing.replay", "there is no such file"},
        {changed.path(), "other.replay", "it was played on another table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replay);
        const Shown shown = show(c.in, c.replay);
        EXPECT_EQ(shown.status, std::optional<int>(2));
        const std::string line = "Replay " + std::string(c.replay) + " refused: " + c.why;
        EXPECT_NE(shown.output.find(line), std::string::npos) << shown.output;
        EXPECT_EQ(count(shown.output, "refused"), 1) << shown.output;
        EXPECT_EQ(shown.output.find("Replay started"), std::string::npos) << shown.output;
        EXPECT_EQ(checkReplay(c.in, c.replay).status, 2);
    }
}

// The one test that waits the attract show's forty seconds of wall time: the game is
// lost by letting every ball drain, and then left alone.
TEST_F(GameReplay, LeftAtGameOverItShowsItsBestGameUntilAKeyIsPressed) {
    GameProcess game(folder.path(), server);
    ASSERT_TRUE(game.waitForOutput("Level loaded correctly.\n")) << game.debugOutput();
    const std::string window = game.findWindow();
    ASSERT_FALSE(window.empty());
    keys("windowfocus --sync " + window);
    const auto capture = [&] { return WindowImage(server.display(), static_cast<Window>(std::stoul(window))); };
    // "REPLAY" stands in red above the key reminders, at (-1, 0.8) of the view.
    const auto replayShows = [&] { return capture().count(0, 40, 120, 70, isRed) > 20; };
    // Each ball launched and never flipped drains; one launched before it rests on the
    // plate stays there, so launch until the hole has taken three.
    for (int launch = 0; launch < 20 && count(game.debugOutput(), "Hole has been hit\n") < 3; ++launch) {
        std::this_thread::sleep_for(1s);
        keys("keydown space");
        std::this_thread::sleep_for(1100ms);
        keys("keyup space");
        const int holes = count(game.debugOutput(), "Hole has been hit\n");
        eventually(30s, [&] { return count(game.debugOutput(), "Hole has been hit\n") > holes; });
    }
    ASSERT_GE(count(game.debugOutput(), "Hole has been hit\n"), 3) << game.debugOutput();
    const auto lost = std::chrono::steady_clock::now();
    EXPECT_FALSE(replayShows());

    const std::string started = "Replay started: replays/classic-1.replay\n";
    ASSERT_TRUE(game.waitForOutput(started, 120s)) << game.debugOutput();
    const auto waited = std::chrono::steady_clock::now() - lost;
    EXPECT_GE(waited, std::chrono::seconds(AttractTimer::kIdleSeconds - 2)) << "the frames are counted, not skipped";
    EXPECT_TRUE(eventually(10s, replayShows));

    keys("key a");
    EXPECT_TRUE(eventually(10s, [&] { return !replayShows(); }));
    EXPECT_EQ(count(game.debugOutput(), started), 1);
    keys("key q");
    EXPECT_EQ(game.waitForExit(), std::optional<int>(0));
}
