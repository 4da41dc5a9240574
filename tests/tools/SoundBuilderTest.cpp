// The shipped sounds: the builder reproduces data/ byte for byte, and writes exactly
// the files the game reads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "platform/SoundEffect.h"
#include "support/TempDir.h"

namespace {
const std::filesystem::path kDataFolder = std::filesystem::path(PINBALL_SOURCE_DIR) / "data";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

int runBuilder(const std::filesystem::path& folder) {
    const std::string command = std::string("'") + PINBALL_SOUNDBUILDER_PATH + "' '" + folder.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> gameSoundFiles() {
    std::set<std::string> names;
    for (const SoundEffectFile& file : kSoundEffectFiles) names.insert(file.fileName);
    for (const char* name : kRollingFiles) names.insert(name);
    return names;
}
}  // namespace

TEST(SoundBuilderTest, ReproducesTheShippedSoundsExactly) {
    ScopedTempDir folder;
    ASSERT_EQ(runBuilder(folder.path()), 0);
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        written.insert(entry.path().filename().string());
    }
    EXPECT_EQ(written, gameSoundFiles());
    for (const std::string& name : gameSoundFiles()) {
        const std::string built = folder.read(name);
        const std::string shipped = readFile(kDataFolder / name);
        EXPECT_FALSE(built.empty()) << name;
        EXPECT_TRUE(built == shipped) << name << " differs from data/ (" << built.size() << " bytes written, "
                                      << shipped.size() << " shipped): run soundbuilder data";
    }
}

TEST(SoundBuilderTest, RefusesAFolderThatIsNotThereAndWritesNothing) {
    ScopedTempDir folder;
    EXPECT_NE(runBuilder(folder.path() / "absent"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}
