// The built game asked for its help or version, or given an argument it does not
// know: it answers and ends without a display, and leaves its working folder empty.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

struct Answer {
    int status = -1;
    std::string output;   ///< standard output
    std::string errors;   ///< standard error
};

// Runs the game in an empty folder with no display to open a window on; its two
// streams go to files outside that folder, or standard output to the given file.
Answer runGame(const std::vector<std::string>& arguments, const fs::path& folder, const fs::path& streams,
               const std::string& outputFile = "") {
    std::string command = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" PINBALL_GAME_PATH "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    const fs::path output = outputFile.empty() ? streams / "out" : fs::path(outputFile);
    command += " >'" + output.string() + "' 2>'" + (streams / "err").string() + "'";
    const int status = std::system(command.c_str());
    Answer answer;
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    answer.output = contentOf(streams / "out");
    answer.errors = contentOf(streams / "err");
    return answer;
}

struct ArgumentCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* outputStart;    ///< what standard output begins with ("" = nothing is written)
    const char* errorMention;   ///< what the one line on standard error names ("" = no line)
};

class GameCommandLine : public ::testing::TestWithParam<ArgumentCase> {
protected:
    ScopedTempDir streams;
    ScopedTempDir folder;
};

TEST_P(GameCommandLine, AnswersAndEndsWithoutTouchingAFile) {
    const ArgumentCase& c = GetParam();
    const Answer answer = runGame(c.arguments, folder.path(), streams.path());
    EXPECT_EQ(answer.status, c.status) << answer.errors;
    EXPECT_EQ(answer.output.rfind(c.outputStart, 0), 0u) << answer.output;
    if (*c.outputStart == '\0') {
        EXPECT_EQ(answer.output, "");
    }
    if (*c.errorMention == '\0') {
        EXPECT_EQ(answer.errors, "");
    } else {
        EXPECT_NE(answer.errors.find(c.errorMention), std::string::npos) << answer.errors;
        EXPECT_EQ(answer.errors.find('\n'), answer.errors.size() - 1) << "one line: " << answer.errors;
    }
    EXPECT_TRUE(fs::is_empty(folder.path())) << "no file made or touched";
}

INSTANTIATE_TEST_SUITE_P(Arguments, GameCommandLine, ::testing::Values(
    ArgumentCase{"Help", {"--help"}, 0, "tilt-pinball: a 3D pinball table", ""},
    ArgumentCase{"Version", {"--version"}, 0, "tilt-pinball " PINBALL_VERSION "\n", ""},
    ArgumentCase{"HelpBeforeVersion", {"--version", "--help"}, 0, "tilt-pinball: a 3D pinball table", ""},
    ArgumentCase{"UnknownOption", {"--frobnicate"}, 2, "", "\"--frobnicate\""},
    ArgumentCase{"FileName", {"asciitest.txt"}, 2, "", "\"asciitest.txt\""},
    ArgumentCase{"UnknownAfterHelp", {"--help", "-x"}, 2, "", "\"-x\""},
    ArgumentCase{"HelpWithAValue", {"--help=yes"}, 2, "", "\"--help=yes\""},
    ArgumentCase{"Empty", {""}, 2, "", "\"\""}),
    [](const ::testing::TestParamInfo<ArgumentCase>& argument) { return std::string(argument.param.name); });
}  // namespace

TEST(GameCommandLineHelp, NamesEveryOption) {
    ScopedTempDir streams;
    ScopedTempDir folder;
    const std::string help = runGame({"--help"}, folder.path(), streams.path()).output;
    EXPECT_NE(help.find("Usage: tilt-pinball [OPTION]\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --help "), std::string::npos) << help;
    EXPECT_NE(help.find("  --version "), std::string::npos) << help;
}

TEST(GameCommandLineHelp, FailsWhenStandardOutputCannotTakeIt) {
    ScopedTempDir streams;
    ScopedTempDir folder;
    const Answer answer = runGame({"--help"}, folder.path(), streams.path(), "/dev/full");
    EXPECT_EQ(answer.status, 1);
    EXPECT_EQ(answer.errors, "tilt-pinball: cannot write to standard output\n");
}
