/*
 * Runs a builder tool through the shell and compares the files it leaves in a temporary folder
 * with those in data/, byte for byte.
 */
#include "tools/DataBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "support/TempDir.h"

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

int runDataBuilder(const char* toolPath, const std::filesystem::path& folder) {
    // The quotes keep a path with spaces as one argument. The tool's error text is dropped, so an
    // expected refusal does not clutter the test output.
    const std::string command = std::string("'") + toolPath + "' '" + folder.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not the exit code: on Linux a tool that exits with 1 gives
    // 256, which is unpacked to 1 here.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void expectBuilderReproducesData(const char* toolPath, const std::vector<std::string>& fileNames) {
    ScopedTempDir folder;
    ASSERT_EQ(runDataBuilder(toolPath, folder.path()), 0);
    const std::string tool = std::filesystem::path(toolPath).filename().string();
    for (const std::string& name : fileNames) {
        const std::string written = folder.read(name);
        const std::string shipped = readWholeFile(kDataFolder / name);
        // A missing file reads as empty, so two missing files would compare equal without this
        // check.
        EXPECT_FALSE(written.empty()) << name;
        EXPECT_TRUE(written == shipped) << name << " differs from data/ (" << written.size() << " bytes written, "
                                        << shipped.size() << " shipped): run " << tool << " data";
    }
}

void expectBuilderRefusesAMissingFolder(const char* toolPath) {
    ScopedTempDir folder;
    EXPECT_NE(runDataBuilder(toolPath, folder.path() / "absent"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}
