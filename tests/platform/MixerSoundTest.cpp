// The mixer on SDL's disk audio driver, in this process: which devices it takes, and
// how it reads its sound files from the working folder.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/DebugChannel.h"
#include "platform/MixerSound.h"
#include "support/TempDir.h"

namespace {
const std::filesystem::path kDataFolder = std::filesystem::path(PINBALL_SOURCE_DIR) / "data";

// Sets the audio driver (and the disk driver's file) while it lives.
class AudioDriver {
public:
    AudioDriver(const char* driver, const std::filesystem::path& output) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }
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
