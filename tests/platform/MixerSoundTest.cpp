// The mixer on SDL's disk audio driver, in this process: which devices it takes, how
// it reads its sound files from the working folder, and that no pile of sounds clips.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/DebugChannel.h"
#include "platform/MixerSound.h"
#include "support/RawAudio.h"
#include "support/TempDir.h"

namespace {
// Each test builds a temporary folder, sets SDL's audio variables through a scoped guard, starts
// capturing debug text, and only then opens the mixer. What the mixer did is judged from open()'s
// result and the captured messages, not from recorded samples. The guard must exist before open()
// and outlive the sound, since SDL picks its driver from the environment when audio starts.
const std::filesystem::path kDataFolder = std::filesystem::path(PINBALL_SOURCE_DIR) / "data";

// Sets the audio driver (and the disk driver's file) while it lives.
class AudioDriver {
public:
    AudioDriver(const char* driver, const std::filesystem::path& output) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }
    // Unsets the variables instead of restoring earlier values, so later tests in this process
    // start without either.
    ~AudioDriver() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;
};

void copyShippedSounds(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(kDataFolder)) {
        if (entry.path().extension() != ".wav") continue;
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
}

// The disk driver writes 44.1 kHz stereo as it plays, in real time.
constexpr std::size_t kSamplesPerSecond = 2 * 44100;

std::size_t samplesIn(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<std::size_t>(bytes) / kRawAudioBytesPerSample;
}

// Waits until the driver has written `seconds` more after `from` samples.
bool playedOn(const std::filesystem::path& file, std::size_t from, double seconds) {
    const auto needed = from + static_cast<std::size_t>(seconds * kSamplesPerSecond);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (samplesIn(file) < needed) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
}  // namespace

TEST(MixerSound, RefusesTheDummyDriverInOneLine) {
    ScopedTempDir folder;
    const AudioDriver dummy("dummy", folder.path() / "unused.raw");
    DebugCapture debug;
    MixerSound sound;
    EXPECT_FALSE(sound.open());
    EXPECT_EQ(debug.text(), "No audio device, the game plays silently: SDL's dummy audio driver plays nothing\n");
    sound.play(SoundEffect::wallHit, 1, 0);   // nothing, and no harm
    sound.setRolling(1, 1, 0);
}

TEST(MixerSound, ASoundFileThatCannotBeReadStaysSilentAndTheOthersPlay) {
    ScopedTempDir folder;
    copyShippedSounds(folder.path());
    std::filesystem::remove(folder.path() / "popbumper.wav");
    std::filesystem::remove(folder.path() / "wall.wav");
    ASSERT_EQ(mkfifo((folder.path() / "wall.wav").c_str(), 0600), 0);   // never waited on
    folder.write("target.wav", "RIFF, but not a sound");
    // 8-bit mono at 1 Hz would take hundreds of megabytes once SDL converted it.
    std::string tilt = folder.read("tilt.wav");
    tilt.replace(24, 4, std::string("\x01\0\0\0", 4));
    folder.write("tilt.wav", tilt);
    const AudioDriver disk("disk", folder.path() / "out.raw");
    DebugCapture debug;
    {
        MixerSound sound;
        ASSERT_TRUE(sound.open()) << debug.text();
        sound.play(SoundEffect::popBumper, 1, 0);
        sound.play(SoundEffect::flipperUp, 1, -1);
        sound.setRolling(0.5f, 0.3f, 0.2f);
        sound.stopAll();
    }
    const std::string& text = debug.text();
    EXPECT_EQ(text.find("Sound on disk: "), 0u) << text;
    EXPECT_NE(text.find("Sound file popbumper.wav not loaded (No such file or directory): it stays silent.\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("Sound file wall.wav not loaded (is a directory, FIFO or device): it stays silent.\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("Sound file target.wav not loaded ("), std::string::npos) << text;
    EXPECT_NE(text.find("Sound file tilt.wav not loaded (1 Hz, where the mixer takes 8000 to 192000): it stays "
                        "silent.\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("flipperup.wav"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
}

// Every effect at full volume in the middle at once, twice over (the oldest give way to
// the newest) and the rolling at full on top: the mix stays under full scale, held by
// the limiter at its ceiling of -1 dB. A lone sound before it plays at half its own level.
TEST(MixerSound, EveryEffectAtOnceStaysUnderFullScale) {
    ScopedTempDir folder;
    copyShippedSounds(folder.path());
    const std::filesystem::path output = folder.path() / "out.raw";
    const AudioDriver disk("disk", output);
    DebugCapture debug;
    std::size_t pileStart = 0;
    {
        MixerSound sound;
        ASSERT_TRUE(sound.open()) << debug.text();
        sound.play(SoundEffect::wallHit, 1, 0);
        ASSERT_TRUE(playedOn(output, 0, 0.3));
        pileStart = samplesIn(output);
        sound.setRolling(1, 0.5f, 0);
        for (int round = 0; round < 2; ++round) {
            for (const SoundEffectFile& file : kSoundEffectFiles) sound.play(file.effect, 1, 0);
        }
        ASSERT_TRUE(playedOn(output, pileStart, 1.2));   // the longest effect lasts 0.95 s
    }
    const std::vector<std::int16_t> samples = readRawAudio(output);
    // The shipped effects peak at 0.9 of full scale, and a little higher once brought
    // to the device's rate.
    const int lone = loudestSample(samples, 0, pileStart);
    EXPECT_GE(lone, static_cast<int>(0.43 * 32767));
    EXPECT_LE(lone, static_cast<int>(0.5 * 32767));
    const int pile = loudestSample(samples, pileStart, samples.size());
    EXPECT_LE(pile, static_cast<int>(0.89 * 32767) + 1);
    EXPECT_GE(pile, static_cast<int>(0.8 * 32767)) << "the pile was not loud enough to test the limiter";
    EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [](std::int16_t s) { return s == 32767 || s == -32768; }),
              0);
}
