// The real game's sound through SDL's disk audio driver, which writes what the game
// plays to a file as it plays it (16-bit samples, interleaved channels): sounds start
// right after the events that make them, M silences the game, and without an audio
// device, or after losing it, the game plays on in silence.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/GameProcess.h"
#include "support/RawAudio.h"
#include "support/TempDir.h"

namespace {
using namespace std::chrono_literals;

// Louder than this (of 32767) is a sound, not silence.
constexpr int kAudible = 1000;
// Above the loudest the rolling alone gets (about 5400) and below the quietest pop
// bumper (about 7400).
constexpr int kLouderThanRolling = 6000;

std::uintmax_t sizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// Where in the audio file an event happened: the sizes of the file just before the
// game wrote the event's line and just after the test saw the line. Whatever was in
// the file before `before` was played before the event.
struct EventPlace {
    std::uintmax_t before = 0;
    std::uintmax_t after = 0;
};

class GameSound : public ::testing::Test {
protected:
    void start(const std::vector<std::string>& audioSettings) {
        ASSERT_TRUE(server.running());
        copyShippedTable(folder.path());
        GameOptions options;
        options.environment = audioSettings;
        game.emplace(folder.path(), server, options);
        ASSERT_TRUE(game->waitForOutput("Level loaded correctly.\n")) << game->debugOutput();
        windowId = game->findWindow();
        ASSERT_FALSE(windowId.empty());
        server.run("xdotool windowfocus --sync " + windowId);
        std::this_thread::sleep_for(1s);  // the first ball rolls onto the launcher
    }

    void startWithDiskAudio() {
        ASSERT_NO_FATAL_FAILURE(start({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audioFile.string()}));
        ASSERT_TRUE(game->waitForOutput("Sound on disk: ")) << game->debugOutput();
        const std::string output = game->debugOutput();
        const std::size_t line = output.find("Sound on disk: ");
        int rate = 0;
        ASSERT_EQ(std::sscanf(output.c_str() + line, "Sound on disk: %d Hz, %d channels", &rate, &channels), 2);
        bytesPerSecond =
            static_cast<std::uintmax_t>(rate) * static_cast<std::uintmax_t>(channels) * kRawAudioBytesPerSample;
    }

    void keys(const std::string& xdotoolArguments) const { server.run("xdotool " + xdotoolArguments); }

    // Holds Space for a full launch; true once the game has seen it go.
    bool launch(const std::string& lineOfTheLaunch, EventPlace* place = nullptr) {
        // On a busy machine the ball may not lie on the plate yet: launch until it goes.
        for (int attempt = 0; attempt < 4; ++attempt) {
            keys("keydown space");
            std::this_thread::sleep_for(1500ms);   // over a second, with room for a slow frame
            const std::optional<EventPlace> found =
                watchFor(lineOfTheLaunch, game->debugOutput().size(), 10s, [this] { keys("keyup space"); });
            if (!found) continue;
            if (place != nullptr) *place = *found;
            return true;
        }
        return false;
    }

    // Does what makes the event (if anything), waits for the text in the debug output
    // after its first `from` bytes, and says where in the audio file the line was written.
    std::optional<EventPlace> watchFor(const std::string& text, std::size_t from, std::chrono::seconds wait,
                                       const std::function<void()>& makeIt = {}) const {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        EventPlace place{sizeOf(audioFile), 0};
        if (makeIt) makeIt();
        while (std::chrono::steady_clock::now() < deadline) {
            // The size first: when the line is not there yet, it was written after this size.
            const std::uintmax_t size = sizeOf(audioFile);
            if (game->debugOutput().find(text, from) != std::string::npos) {
                place.after = sizeOf(audioFile);
                return place;
            }
            place.before = size;
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }

    // Waits until the file holds `seconds` of audio beyond the byte offset.
    bool audioReaches(std::uintmax_t offset, double seconds) const {
        const auto needed = offset + static_cast<std::uintmax_t>(seconds * static_cast<double>(bytesPerSecond));
        return eventually(20s, [&] { return sizeOf(audioFile) >= needed; });
    }

    std::uintmax_t bytesIn(std::chrono::milliseconds span) const {
        return bytesPerSecond * static_cast<std::uintmax_t>(span.count()) / 1000;
    }

    // The loudest sample between two byte offsets of the audio file.
    static int peak(const std::vector<std::int16_t>& samples, std::uintmax_t fromByte, std::uintmax_t toByte) {
        return loudestSample(samples, fromByte / kRawAudioBytesPerSample, toByte / kRawAudioBytesPerSample);
    }

    XServer server;
    ScopedTempDir folder;
    std::filesystem::path audioFile = folder.path() / "audio.raw";
    std::optional<GameProcess> game;
    std::string windowId;
    int channels = 0;
    std::uintmax_t bytesPerSecond = 0;
};
}  // namespace

TEST_F(GameSound, TheLaunchAndABumperAreHeardWithin50Milliseconds) {
    ASSERT_NO_FATAL_FAILURE(startWithDiskAudio());
    EventPlace launched;
    ASSERT_TRUE(launch("Sound launch: ", &launched)) << game->debugOutput();
    // A launch at full power always takes the ball the same way, into the pop bumpers.
    const std::optional<EventPlace> bumped = watchFor("Sound pop bumper: ", 0, 20s);
    ASSERT_TRUE(bumped.has_value()) << game->debugOutput();
    ASSERT_GT(bumped->before, launched.after) << "the bumper line was there before the test looked for it";
    ASSERT_TRUE(audioReaches(bumped->after, 0.2));

    const std::vector<std::int16_t> samples = readRawAudio(audioFile);
    EXPECT_EQ(channels, 2);
    // The ball lay still on the plate: silence, then the launch.
    ASSERT_GT(launched.before, bytesIn(200ms));
    EXPECT_LT(peak(samples, launched.before - bytesIn(200ms), launched.before), kAudible);
    EXPECT_GE(peak(samples, launched.before, launched.after + bytesIn(50ms)), kAudible)
        << "launch at byte " << launched.before << " to " << launched.after;
    // The ball rolls all the while: the pop stands out above the rolling.
    EXPECT_GE(peak(samples, bumped->before, bumped->after + bytesIn(50ms)), kLouderThanRolling)
        << "bumper at byte " << bumped->before << " to " << bumped->after;
}

TEST_F(GameSound, MSilencesTheGame) {
    ASSERT_NO_FATAL_FAILURE(startWithDiskAudio());
    const std::size_t seen = game->debugOutput().size();
    const std::optional<EventPlace> silenced = watchFor("Sound off.\n", seen, 10s, [this] { keys("keydown m"); });
    keys("keyup m");
    ASSERT_TRUE(silenced.has_value()) << game->debugOutput();
    // The launch and all that follows it are silent now, up to the drain: no flipper
    // plays the ball, and on the shipped table such a ball drains within 40 s.
    ASSERT_TRUE(launch("TARGET #3 HIT.\n")) << game->debugOutput();
    ASSERT_TRUE(game->waitForOutput("Hole has been hit\n", 60s)) << game->debugOutput();
    ASSERT_TRUE(audioReaches(silenced->after, 1.0));
    const std::vector<std::int16_t> samples = readRawAudio(audioFile);
    EXPECT_EQ(peak(samples, silenced->after + bytesIn(50ms), samples.size() * kRawAudioBytesPerSample), 0);
    EXPECT_EQ(game->debugOutput().find("Sound launch: ", seen), std::string::npos);
}

TEST_F(GameSound, WithoutAnAudioDeviceTheGamePlaysSilently) {
    const struct {
        const char* driver;
        const char* reason;
    } cases[] = {
        {"SDL_AUDIODRIVER=dummy", "SDL's dummy audio driver plays nothing\n"},
        {"SDL_AUDIODRIVER=none-such", "none-such"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        game.reset();
        ASSERT_NO_FATAL_FAILURE(start({c.driver}));
        // The sound is opened last at start-up, after the height map, which may take a while.
        EXPECT_TRUE(game->waitForOutput("No audio device, the game plays silently: ")) << game->debugOutput();
        EXPECT_NE(game->debugOutput().find(c.reason), std::string::npos) << game->debugOutput();
        EXPECT_TRUE(launch("TARGET #3 HIT.\n")) << game->debugOutput();
        keys("keydown Escape");
        EXPECT_EQ(game->waitForExit(), std::optional<int>(0));
        keys("keyup Escape");
    }
}

TEST_F(GameSound, ADeviceThatFailsMidGameLeavesTheGamePlaying) {
    // Writing to /dev/full fails once the first buffers are out: the driver gives up the device.
    ASSERT_NO_FATAL_FAILURE(start({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/full"}));
    ASSERT_TRUE(game->waitForOutput("Audio device lost, the game plays on silently.\n")) << game->debugOutput();
    EXPECT_TRUE(launch("TARGET #3 HIT.\n")) << game->debugOutput();
    keys("keydown Escape");
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0));
}
