// The shipped sounds: the builder reproduces data/ byte for byte, and writes exactly
// the files the game reads.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/SoundEffect.h"
#include "support/TempDir.h"
#include "tools/DataBuilder.h"

namespace {
// The names come from the tables in the sound header, so an entry added there is tested without a
// change here.
std::vector<std::string> gameSoundFiles() {
    std::vector<std::string> names;
    for (const SoundEffectFile& file : kSoundEffectFiles) names.emplace_back(file.fileName);
    for (const char* name : kRollingFiles) names.emplace_back(name);
    return names;
}
}  // namespace

TEST(SoundBuilderTest, ReproducesTheShippedSoundsExactly) {
    expectBuilderReproducesData(PINBALL_SOUNDBUILDER_PATH, gameSoundFiles());
}

TEST(SoundBuilderTest, WritesTheFilesTheGameReadsAndNoOthers) {
    // The folder starts out empty, so whatever is found in it afterwards was written by the tool.
    ScopedTempDir folder;
    ASSERT_EQ(runDataBuilder(PINBALL_SOUNDBUILDER_PATH, folder.path()), 0);
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        written.insert(entry.path().filename().string());
    }
    const std::vector<std::string> expected = gameSoundFiles();
    // Comparing sets ignores the order of the directory listing and counts a name used twice once.
    // A missing file fails the test just as an extra one does.
    EXPECT_EQ(written, std::set<std::string>(expected.begin(), expected.end()));
}

TEST(SoundBuilderTest, RefusesAFolderThatIsNotThereAndWritesNothing) {
    expectBuilderRefusesAMissingFolder(PINBALL_SOUNDBUILDER_PATH);
}
