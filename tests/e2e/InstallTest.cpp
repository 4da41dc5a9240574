// The game installed into a temporary prefix as a user would install it, and started
// from the installed launcher with a home folder of its own.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/GameProcess.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that is missing or cannot be opened reads as an empty string, with no failure of its own.
// The comparisons below rely on that, and so does polling for a file that the game has yet to
// write.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are in the file before a launched process looks at it. The parent folder must exist already.
void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The kind of file is checked too, because a directory normally has the execute bit set as well.
bool isExecutable(const fs::path& file) {
    struct stat status {};
    return stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR) != 0;
}

// A command's exit status and everything it wrote, standard error with its output.
CommandResult runCommand(const std::string& command) { return runShell(command + " 2>&1"); }

const fs::path kShippedData = fs::path(PINBALL_SOURCE_DIR) / "data";
const std::string kMenuEntry = "share/applications/example.tiltpinball.TiltPinball.desktop";

// A PNG file's width and height: big-endian words in its header chunk, which comes first.
constexpr std::size_t kPngWidthAt = 16;
constexpr std::size_t kPngHeightAt = 20;
constexpr std::size_t kPngSizeEnd = 24;

int pngSide(const std::string& png, std::size_t at) {
    int side = 0;
    for (std::size_t index = at; index < at + 4; ++index) side = side * 256 + static_cast<unsigned char>(png[index]);
    return side;
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        const CommandResult install = runCommand(std::string(PINBALL_CMAKE_COMMAND) + " --install " +
                                                 PINBALL_BINARY_DIR + " --prefix " + prefix.path().string());
        ASSERT_EQ(install.status, 0) << install.output;
    }

    fs::path installed(const std::string& relative) const { return prefix.path() / relative; }

    // Starts the installed launcher with HOME in the test's home folder and
    // XDG_DATA_HOME as given, or unset when empty.
    void launch(const std::string& xdgDataHome) {
        GameOptions launcher;
        launcher.program = installed("games/tilt-pinball").string();
        launcher.environment = {"HOME=" + home.path().string()};
        if (xdgDataHome.empty()) {
            launcher.unset = {"XDG_DATA_HOME"};
        } else {
            launcher.environment.push_back("XDG_DATA_HOME=" + xdgDataHome);
        }
        game.emplace(home.path(), server, launcher);
        ASSERT_TRUE(game->started());
        ASSERT_TRUE(game->waitForOutput("Level loaded correctly.\n")) << game->debugOutput();
        ASSERT_FALSE(game->findWindow().empty()) << game->debugOutput();
    }

    void expectShippedTableIn(const fs::path& folder) const {
        // Goes through the shipped files, not the folder's, so files the game adds there, such as
        // height.txt and hiscores.txt, do not count as differences.
        for (const auto& entry : fs::directory_iterator(kShippedData)) {
            EXPECT_EQ(contentOf(folder / entry.path().filename()), contentOf(entry.path())) << entry.path().filename();
        }
    }

    ScopedTempDir prefix;
    ScopedTempDir home;
    XServer server;
    std::optional<GameProcess> game;
};
}  // namespace

TEST_F(InstalledGame, PutsTheGameItsDataTheMenuEntryTheIconsAndTheManualUnderThePrefix) {
    EXPECT_TRUE(isExecutable(installed("games/tilt-pinball")));
    EXPECT_TRUE(isExecutable(installed("libexec/tilt-pinball/pinball")));
    expectShippedTableIn(installed("share/games/tilt-pinball"));
    EXPECT_EQ(contentOf(installed("share/man/man6/tilt-pinball.6.gz")).substr(0, 2), "\x1f\x8b") << "gzip";
    EXPECT_EQ(contentOf(installed("share/doc/tilt-pinball/changelog.gz")).substr(0, 2), "\x1f\x8b") << "gzip";
    EXPECT_TRUE(fs::is_regular_file(installed("share/doc/tilt-pinball/copyright")));
    const CommandResult menuEntry = runCommand("desktop-file-validate " + installed(kMenuEntry).string());
    EXPECT_EQ(menuEntry.status, 0);
    EXPECT_EQ(menuEntry.output, "") << "no warnings either";
}

TEST_F(InstalledGame, PaintsTheIconAtEverySizeADesktopDrawsItAt) {
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::string icon = contentOf(installed("share/icons/hicolor/" + name + "/apps/tilt-pinball.png"));
        ASSERT_GE(icon.size(), kPngSizeEnd) << name;
        EXPECT_EQ(icon.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
        EXPECT_EQ(pngSide(icon, kPngWidthAt), size) << name;
        EXPECT_EQ(pngSide(icon, kPngHeightAt), size) << name;
    }
}

TEST_F(InstalledGame, DescribesItselfToSoftwareCentresWithMetainfoThatValidates) {
    const fs::path metainfo = installed("share/metainfo/example.tiltpinball.TiltPinball.metainfo.xml");
    // --no-net: the screenshots' addresses are not fetched, as no test reaches the network.
    const CommandResult check = runCommand("appstreamcli validate --no-net " + metainfo.string());
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output.find("\nW: "), std::string::npos) << check.output;
    EXPECT_EQ(check.output.find("\nE: "), std::string::npos) << check.output;
    const std::string text = contentOf(metainfo);
    for (const char* part : {"<summary>", "<description>", "<screenshots>", "<content_rating type=\"oars-1.1\"",
                             "<launchable type=\"desktop-id\">example.tiltpinball.TiltPinball.desktop</launchable>"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_TRUE(fs::is_regular_file(installed(kMenuEntry))) << "the entry it launches";
}

TEST_F(InstalledGame, TheLauncherPassesTheHelpAndTheVersionOnBeforeItMakesAFolder) {
    for (const char* option : {"--help", "--version"}) {
        const CommandResult answer =
            runCommand("env HOME='" + home.path().string() + "' " + installed("games/tilt-pinball").string() + " " + option);
        EXPECT_EQ(answer.status, 0) << option;
        EXPECT_EQ(answer.output.rfind("tilt-pinball", 0), 0u) << answer.output;
    }
    EXPECT_TRUE(fs::is_empty(home.path())) << "the help and the version make no folder";
    const CommandResult refused = runCommand("env HOME='" + home.path().string() + "' " +
                                             installed("games/tilt-pinball").string() + " --frobnicate");
    EXPECT_EQ(refused.status, 2) << refused.output;
}

TEST_F(InstalledGame, TheLauncherFillsTheDefaultFolderOnFirstStartAndTheScoresStayThereAfterSigterm) {
    const fs::path folder = home.path() / ".local/share/pinball";
    // Makes sure that whatever is found in the folder later was put there by this start.
    ASSERT_FALSE(fs::exists(folder));
    launch("");   // the default folder
    expectShippedTableIn(folder);
    EXPECT_TRUE(eventually(20s, [&] { return fs::exists(folder / "height.txt"); })) << "made from the table there";
    game->signal(SIGTERM);
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0));
    EXPECT_EQ(contentOf(folder / "hiscores.txt"), "0\n0\n0\n");
}

TEST_F(InstalledGame, TheLauncherPlaysInXdgDataHomeAndRefreshesAChangedTable) {
    const fs::path folder = home.path() / "data/pinball";
    fs::create_directories(folder);
    // Three leftovers with different fates: the table must be replaced, the height map made from
    // it must be made anew, and the scores must survive.
    writeFile(folder / "asciitest.txt", "an older table\n");
    writeFile(folder / "height.txt", "the older table's heights\n");
    writeFile(folder / "hiscores.txt", "300\n200\n100\n");
    launch((home.path() / "data").string());
    expectShippedTableIn(folder);
    EXPECT_TRUE(eventually(20s, [&] {
        const std::string heights = contentOf(folder / "height.txt");
        // Empty means the file is gone or not yet written, and the old text means it has not been
        // replaced; waiting goes on in both cases.
        return !heights.empty() && heights != "the older table's heights\n";
    })) << "a new height map for the new table";
    EXPECT_EQ(game->debugOutput().find("damaged"), std::string::npos) << "the launcher took the old one away";
    game->signal(SIGTERM);
    EXPECT_EQ(game->waitForExit(), std::optional<int>(0));
    EXPECT_EQ(contentOf(folder / "hiscores.txt"), "300\n200\n100\n");
}

namespace {
// What the game says when it finds no display, before it touches any file: the sign
// that a launcher got as far as starting it.
constexpr const char* kNoWindow = "Cannot open the game window";

// The names in a folder, sorted, one per line.
std::string listingOf(const fs::path& folder) {
    return runCommand("ls -A " + folder.string()).output;
}

// Runs the installed launcher twice at once without a display, each launcher's standard
// error in a file of its own; returns the two outputs.
std::pair<std::string, std::string> twoLaunchersAtOnce(const fs::path& launcher, const fs::path& home) {
    const std::string start = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME=" + home.string() + " " +
                              launcher.string();
    const fs::path first = home / "first.log";
    const fs::path second = home / "second.log";
    runCommand("(" + start + " 2>" + first.string() + " & " + start + " 2>" + second.string() + " & wait)");
    return {contentOf(first), contentOf(second)};
}
}  // namespace

// On a first start and on an update alike, two launchers started at once both start
// the game, and the folder ends with the shipped files whole and nothing else of theirs.
TEST_F(InstalledGame, TwoLaunchersAtOnceBothStartTheGameAndBothPlay) {
    const fs::path folder = home.path() / ".local/share/pinball";
    constexpr int kRounds = 20;
    std::string expected = listingOf(kShippedData);
    for (int round = 0; round < kRounds; ++round) {
        const bool firstStart = round % 2 == 0;
        fs::remove_all(folder);
        if (!firstStart) {
            fs::create_directories(folder);
            writeFile(folder / "asciitest.txt", "an older table\n");
            writeFile(folder / "height.txt", "the older table's heights\n");
            writeFile(folder / ".asciitest.txt.99999.partial", "what a killed launcher left\n");
        }
        const auto [first, second] = twoLaunchersAtOnce(installed("games/tilt-pinball"), home.path());
        const char* what = firstStart ? "first start" : "update";
        EXPECT_EQ(first.rfind(kNoWindow, 0), 0u) << what << ", round " << round << ": " << first;
        EXPECT_EQ(second.rfind(kNoWindow, 0), 0u) << what << ", round " << round << ": " << second;
        EXPECT_EQ(listingOf(folder), expected) << what << ", round " << round;
        expectShippedTableIn(folder);
    }
    // And on a display both play, each in a window of its own.
    fs::remove_all(folder);
    GameOptions launcher;
    launcher.program = installed("games/tilt-pinball").string();
    launcher.environment = {"HOME=" + home.path().string()};
    launcher.unset = {"XDG_DATA_HOME"};
    fs::create_directory(home.path() / "a");
    fs::create_directory(home.path() / "b");
    GameProcess a(home.path() / "a", server, launcher);
    GameProcess b(home.path() / "b", server, launcher);
    for (const GameProcess* played : {&a, &b}) {
        EXPECT_TRUE(played->waitForOutput("Level loaded correctly.\n")) << played->debugOutput();
        EXPECT_FALSE(played->findWindow().empty()) << played->debugOutput();
    }
}

// A folder that fills up half way through the copy: the launcher says in one line what
// it could not copy and why, leaves no partial file, and still starts the game. The
// folder is a tiny tmpfs in a mount namespace of the launcher's own, where one can be had.
TEST_F(InstalledGame, AFullDiskLeavesNoPartialFileAndOneLine) {
    const fs::path share = home.path() / ".local/share";
    fs::create_directories(share);
    const std::string script =
        "mount -t tmpfs -o size=160k tmpfs \"$1\" || exit 77; "
        "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME=\"$2\" \"$3\"; echo ---; ls -A \"$1/pinball\"";
    const CommandResult run = runCommand("unshare -rm sh -c '" + script + "' sh " + share.string() + " " +
                                         home.path().string() + " " + installed("games/tilt-pinball").string());
    if (run.status == 77 || run.output.find("unshare:") == 0) GTEST_SKIP() << "no mount namespace here: " << run.output;
    const std::string said = run.output.substr(0, run.output.find("---\n"));
    const std::string listing = run.output.substr(run.output.find("---\n") + 4);
    const std::size_t firstLineEnd = said.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos) << run.output;
    const std::string line = said.substr(0, firstLineEnd);
    EXPECT_EQ(line.rfind("pinball: could not copy ", 0), 0u) << said;
    EXPECT_NE(line.find(": No space left on device"), std::string::npos) << said;
    EXPECT_EQ(said.substr(firstLineEnd + 1).rfind(kNoWindow, 0), 0u) << "the game started after it: " << said;
    EXPECT_EQ(listing.find(".partial"), std::string::npos) << listing;
}

// The Debian package made from this build, as Debian's own checker sees it.
TEST(GamePackage, IsCleanToLintianAndInstallsTheGameUnderItsOwnName) {
    const ScopedTempDir output;
    const fs::path cpack = fs::path(PINBALL_CMAKE_COMMAND).parent_path() / "cpack";
    const CommandResult pack = runCommand(cpack.string() + " -G DEB --config " + std::string(PINBALL_BINARY_DIR) +
                                          "/CPackConfig.cmake -B " + output.path().string());
    ASSERT_EQ(pack.status, 0) << pack.output;
    const std::string package = (output.path() / ("tilt-pinball_" PINBALL_VERSION "_amd64.deb")).string();
    ASSERT_TRUE(fs::is_regular_file(package)) << pack.output;

    const CommandResult lintian = runCommand("lintian --fail-on error,warning " + package);
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    for (const char* level : {"E: ", "W: "}) {
        EXPECT_EQ(("\n" + lintian.output).find(std::string("\n") + level), std::string::npos) << lintian.output;
    }
    EXPECT_EQ(runCommand("dpkg-deb --field " + package + " Package").output, "tilt-pinball\n");
    const std::string files = runCommand("dpkg-deb --contents " + package).output;
    for (const char* file : {"./usr/games/tilt-pinball\n", "./usr/libexec/tilt-pinball/pinball\n",
                             "./usr/share/doc/tilt-pinball/copyright\n", "./usr/share/doc/tilt-pinball/changelog.gz\n"}) {
        EXPECT_NE(files.find(file), std::string::npos) << file;
    }
}
