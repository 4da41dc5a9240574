// The table checker's library as a table author's program uses it, on small tables
// that each hold one known fault (it must find exactly that fault, at its place), on a
// table without one, and on the shipped table with different numbers of threads; and
// its command line, read into a plan and ended with the statuses a script relies on.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"
#include "tools/CheckFixtures.h"
#include "tools/tablecheck/CheckOptions.h"
#include "tools/tablecheck/TableCheck.h"
#include "tools/tablecheck/TablePicture.h"

namespace {

// A quick plan on a level of the test's folder: no timing faults on a busy machine.
CheckPlan quickPlan(const ScopedTempDir& folder, const std::string& level, int balls) {
    CheckPlan plan;
    plan.levelFile = (folder.path() / level).string();
    plan.ballsPerPolicy = balls;
    plan.threads = 4;
    plan.slowStepMs = 0.0f;
    return plan;
}

CheckReport checked(const CheckPlan& plan) {
    CheckReport report;
    std::string error;
    EXPECT_TRUE(checkTable(plan, report, error)) << error;
    return report;
}

// What a report prints: its JSON, then its text.
std::string printed(const CheckReport& report) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    printJsonReport(report, out);
    printTextReport(report, 1000, out);
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
}

TEST(TableCheck, ATableWithoutAFaultPassesAndGetsItsPicture) {
    ScopedTempDir folder;
    folder.write("clean.txt", fixtureTableText(FixtureFault::none));
    const CheckReport report = checked(quickPlan(folder, "clean.txt", 150));
    EXPECT_EQ(report.faultCount(), 0);
    EXPECT_EQ(report.records.size(), 450u);
    std::string error;
    ASSERT_TRUE(writeTablePicture((folder.path() / "seen.png").string(), report, error)) << error;
    EXPECT_EQ(folder.read("seen.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(folder.read("height.txt").empty());  // made beside the level
}

class FaultyTable : public testing::TestWithParam<FixtureFault> {};

std::string fixtureName(const testing::TestParamInfo<FixtureFault>& fault) {
    static const char* const names[] = {"None", "WallGap", "WallFacingAway", "TrappingLedge", "RampOffLayer", "FlipperAloft"};
    return names[static_cast<int>(fault.param)];
}

TEST_P(FaultyTable, TheCheckerFindsExactlyThatFaultAtItsPlace) {
    ScopedTempDir folder;
    folder.write("faulty.txt", fixtureTableText(GetParam()));
    const FixturePlace place = fixturePlace(GetParam());
    // Few balls find their way up the ramp lane: enough balls that some do.
    CheckPlan plan = quickPlan(folder, "faulty.txt", 800);
    plan.flipperProbes = false;
    const CheckReport report = checked(plan);

    EXPECT_GT(report.faultCount(), 0);
    for (const BallRecord& ball : report.records) {
        for (const Fault& fault : ball.faults) {
            const std::string kind = faultName(fault.kind);
            const Vector3& p = fault.position;
            SCOPED_TRACE(kind + " seed " + std::to_string(ball.seed) + " step " + std::to_string(fault.step) + " at " +
                         std::to_string(p.x) + ", " + std::to_string(p.z));
            EXPECT_TRUE(kind == place.faultKind || (place.alsoKind != nullptr && kind == place.alsoKind));
            EXPECT_TRUE(p.x >= place.lowX && p.x <= place.highX && p.z >= place.lowZ && p.z <= place.highZ);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FaultyTable,
                         testing::Values(FixtureFault::wallGap, FixtureFault::wallFacingAway,
                                         FixtureFault::trappingLedge, FixtureFault::rampOffLayer,
                                         FixtureFault::flipperAloft),
                         fixtureName);

// The rest test's drops of one flipper: true for each that rolled off.
std::vector<bool> rolledOff(const CheckReport& report, int side) {
    std::vector<bool> rolled;
    for (const RestDrop& drop : report.probes.rest[side]) rolled.push_back(drop.steps >= 0);
    return rolled;
}

TEST(TableCheck, ABallThatStaysAtRestAgainstALoweredFlipperIsAFault) {
    ScopedTempDir folder;
    folder.write("clean.txt", fixtureTableText(FixtureFault::none));
    folder.write("stop.txt", fixtureTableText(FixtureFault::armStop));
    const CheckReport clean = checked(quickPlan(folder, "clean.txt", 0));
    const CheckReport stop = checked(quickPlan(folder, "stop.txt", 0));

    EXPECT_EQ(clean.faultCount(), 0);
    for (int side : {0, 1}) {
        const std::vector<bool> drops = rolledOff(clean, side);
        EXPECT_EQ(drops.size(), 8u) << side;
        EXPECT_EQ(std::count(drops.begin(), drops.end(), false), 0) << side;
    }
    EXPECT_GT(stop.faultCount(), 0);
    EXPECT_EQ(rolledOff(stop, 0), rolledOff(clean, 0));
    // The last three are let go above the arm: they roll down it into the post and rest there.
    const std::vector<bool> right = rolledOff(stop, 1);
    ASSERT_EQ(right.size(), 8u);
    EXPECT_EQ(std::count(right.end() - 3, right.end(), false), 3);
}

TEST(TableCheck, ADrainCountsWhereTheBallLeftPlayNotWhereItMetTheHole) {
    ScopedTempDir folder;
    folder.write("outlane.txt", fixtureTableText(FixtureFault::leftOutlaneOnly));
    CheckPlan plan = quickPlan(folder, "outlane.txt", 40);
    plan.policies = {PolicyKind::none};
    plan.flipperProbes = false;
    const CheckReport report = checked(plan);
    EXPECT_EQ(report.faultCount(), 0);
    // Every ball meets the hole between the flippers, and every one left play by the lane.
    ASSERT_EQ(report.records.size(), 40u);
    for (const BallRecord& ball : report.records) {
        EXPECT_EQ(ball.ending, Ending::drained) << ball.seed;
        EXPECT_EQ(ball.region, DrainRegion::leftOutlane) << ball.seed;
    }
    EXPECT_NE(printed(report).find("\"outlanePercent\": 100.00"), std::string::npos);
}

TEST(TableCheck, AWallNamedAsAGateLetsBallsThroughFromBehindWithoutAFault) {
    ScopedTempDir folder;
    folder.write("gate.txt", fixtureTableText(FixtureFault::gateFacingAway));
    // As many balls as find the wall facing away when it is not named so.
    CheckPlan plan = quickPlan(folder, "gate.txt", 800);
    plan.flipperProbes = false;
    const CheckReport report = checked(plan);
    EXPECT_EQ(report.faultCount(), 0) << printed(report).substr(0, 2000);
    EXPECT_NE(printed(report).find("\"BackwardsGate (#"), std::string::npos) << "no ball met the gate";
}

TEST(TableCheck, TheSameSeedsGiveTheSameReportOnOneAndOnEightThreads) {
    ScopedTempDir folder;
    copyShippedTable(folder.path());
    CheckPlan plan = quickPlan(folder, "asciitest.txt", 100);
    plan.gamesPerPolicy = 5;
    plan.seed = 7;
    plan.threads = 1;
    const CheckReport one = checked(plan);
    plan.threads = 8;
    const CheckReport eight = checked(plan);
    EXPECT_EQ(printed(one), printed(eight));
    EXPECT_EQ(one.density.counts, eight.density.counts);
    EXPECT_NE(printed(one).find("\"ballsPerPolicy\": 100"), std::string::npos);
    EXPECT_NE(printed(one).find("\"gamesPerPolicy\": 5"), std::string::npos);
}

// The report is made from its tally alone: without each ball's and game's record (the
// program's way, so that its memory does not grow with the balls) it prints and draws
// the same, faults in the same order included.
TEST(TableCheck, WithoutTheRecordsTheReportAndPictureAreTheSame) {
    ScopedTempDir folder;
    folder.write("gap.txt", fixtureTableText(FixtureFault::wallGap));
    CheckPlan plan = quickPlan(folder, "gap.txt", 300);
    plan.gamesPerPolicy = 2;
    plan.flipperProbes = false;
    const CheckReport kept = checked(plan);
    plan.keepRecords = false;
    const CheckReport tallied = checked(plan);
    EXPECT_TRUE(tallied.records.empty() && tallied.games.empty());
    EXPECT_EQ(tallied.tally.ballCount, static_cast<long long>(kept.records.size()));
    EXPECT_GT(tallied.faultCount(), 0) << "a table with a fault to list";
    EXPECT_EQ(printed(kept), printed(tallied));
    std::string error;
    ASSERT_TRUE(writeTablePicture((folder.path() / "kept.png").string(), kept, error)) << error;
    ASSERT_TRUE(writeTablePicture((folder.path() / "tallied.png").string(), tallied, error)) << error;
    EXPECT_EQ(folder.read("kept.png"), folder.read("tallied.png"));
}

// Whole extended games on the shipped table, ball after ball: each ends, and what the
// rules gave adds up in the report.
TEST(TableCheck, ExtendedGamesPlayToTheirEndAndReportWhatTheRulesGave) {
    ScopedTempDir folder;
    copyShippedTable(folder.path());
    CheckPlan plan = quickPlan(folder, "asciitest.txt", 0);
    plan.policies = {PolicyKind::none, PolicyKind::aim};
    plan.gamesPerPolicy = 12;
    plan.ballSeconds = 120.0f;
    plan.flipperProbes = false;
    const CheckReport report = checked(plan);
    ASSERT_EQ(report.games.size(), 24u);
    int saves = 0;
    for (const GameRecord& game : report.games) {
        SCOPED_TRACE(game.seed);
        EXPECT_GT(game.playSteps, 0);
        EXPECT_GT(game.tally.awards, 0);
        EXPECT_GT(game.score, 0);
        EXPECT_LE(game.stillSteps, game.playSteps);
        saves += game.tally.ballSaves;
        if (game.policy == 0) {
            EXPECT_FALSE(game.givenUp) << "no ball of a player who never flips stays up for long";
        }
    }
    EXPECT_GT(saves, 0) << "a player who never flips loses balls soon after their launch";
    const std::string text = printed(report);
    for (const char* figure : {"\"awardsPerMinute\": ", "\"missionsCompleted\": {\"median\": ",
                               "\"ballSavesPerGame\": ", "\"extraBallsPerGame\": ", "\"scoreStillPercent\": ",
                               "extended games: 12; play per game", "the score still for 10 s or more in "}) {
        EXPECT_NE(text.find(figure), std::string::npos) << figure;
    }
}

// A level of one triangle per mesh, with meshes of the kinds named (as "flp_LeftFlipperMesh").
std::string levelOf(const std::vector<std::string>& meshes) {
    std::string text = "Meshes: " + std::to_string(meshes.size()) + "\n";
    for (const std::string& mesh : meshes) text += "\"" + mesh + "\" 0 -1\n3\n0 0 0\n1 0 0\n0 0 -1\n1\n0 1 2\n";
    return text + "Materials: 1\n\"Metal\"\n0.2 0.2 0.2 1\n0.8 0.8 0.8 1\n1 1 1 1\n1 0.5 0 1\n32\n0\n\"\"\n\"\"\n";
}

// The game's loader ends the process on a level without a flipper, launcher or drain;
// the checker says so with the loader's own reason instead, and goes on.
TEST(TableCheck, ALevelThatIsNoTableIsRefusedWithItsReason) {
    ScopedTempDir folder;
    folder.write("broken.txt", "Meshes: 1\n");
    folder.write("no-left-flipper.txt", levelOf({"flp_RightFlipperMesh", "orn_Board", "lau_Launcher", "hol_Drain"}));
    folder.write("no-launcher.txt", levelOf({"flp_LeftFlipperMesh", "flp_RightFlipperMesh", "orn_Board", "hol_Drain"}));
    folder.write("no-drain.txt", levelOf({"flp_LeftFlipperMesh", "flp_RightFlipperMesh", "orn_Board", "lau_Launcher"}));
    const struct {
        const char* level;
        const char* reason;
    } cases[] = {
        {"missing.txt", ""},
        {"broken.txt", ""},
        {"no-left-flipper.txt", "(Could not detect left flipper mesh.  Aborting.)"},
        {"no-launcher.txt", "(Could not detect launcher mesh.  Aborting.)"},
        {"no-drain.txt", "(Could not detect hole mesh.  Aborting.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        CheckReport report;
        std::string error;
        EXPECT_FALSE(checkTable(quickPlan(folder, c.level, 10), report, error));
        EXPECT_NE(error.find("does not load as a table"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(report.records.empty());
    }
}

// argv for parseCheckOptions from words.
struct Arguments {
    explicit Arguments(std::vector<std::string> words) : text(std::move(words)) {
        for (std::string& word : text) pointers.push_back(word.data());
        pointers.push_back(nullptr);
    }
    int count() const { return static_cast<int>(pointers.size()) - 1; }
    char** values() { return pointers.data(); }

    std::vector<std::string> text;
    std::vector<char*> pointers;
};

TEST(TableCheckOptions, ValuesFollowTheirOptionOrAnEqualsSign) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"tablecheck", "--balls", "300", "--seed", "9", "-j", "3", "--inlane", "1.5,-5",
                                   "--policies", "aim,none", "--games", "7", "table.txt"},
          std::vector<std::string>{"tablecheck", "--balls=300", "table.txt", "--seed=9", "--threads=3",
                                   "--inlane=1.5,-5", "--policies=aim,none", "--games=7"}}) {
        Arguments arguments(words);
        CheckOptions options;
        std::string error;
        bool help = false;
        ASSERT_TRUE(parseCheckOptions(arguments.count(), arguments.values(), options, error, help)) << error;
        EXPECT_EQ(options.plan.levelFile, "table.txt");
        EXPECT_EQ(options.plan.ballsPerPolicy, 300);
        EXPECT_EQ(options.plan.gamesPerPolicy, 7);
        EXPECT_EQ(options.plan.seed, 9u);
        EXPECT_EQ(options.plan.threads, 3);
        EXPECT_EQ(options.plan.inlane.value_or(Vector3{}), (Vector3{1.5f, 0.0f, -5.0f}));
        EXPECT_EQ(options.plan.policies, (std::vector<PolicyKind>{PolicyKind::aim, PolicyKind::none}));
    }
}

TEST(TableCheckOptions, BadCommandLinesAreRefusedInOneLine) {
    const struct {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {{}, "no level file given (see --help)"},
        {{"--balls", "many", "t.txt"}, "--balls many: is not a count from 0 to 10000000"},
        {{"--balls=many", "t.txt"}, "--balls many: is not a count from 0 to 10000000"},
        {{"--games", "-1", "t.txt"}, "--games -1: is not a count from 0 to 10000000"},
        {{"--policies", "none,sideways", "t.txt"}, "--policies none,sideways: is not a list of none, random, aim"},
        {{"--launch", "30,10", "t.txt"}, "--launch 30,10: is not LOW,HIGH with 0 <= LOW <= HIGH <= 1000"},
        {{"--frobnicate", "t.txt"}, "unknown option --frobnicate (see --help)"},
        {{"--json=yes", "t.txt"}, "--json takes no value"},
        {{"t.txt", "--threads"}, "--threads needs a count"},
        {{"t.txt", "u.txt"}, "one level file only: u.txt"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words{"tablecheck"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        Arguments arguments(words);
        CheckOptions options;
        std::string error;
        bool help = false;
        EXPECT_FALSE(parseCheckOptions(arguments.count(), arguments.values(), options, error, help)) << c.message;
        EXPECT_EQ(error, c.message);
        EXPECT_FALSE(help);
    }
}

// The program's exit statuses: 0 no fault, 1 faults, 2 a bad command line or level.
// `environment` comes before the program on the command line (an env command).
int statusOf(const std::string& arguments, const std::string& environment = "") {
    const int status =
        std::system((environment + PINBALL_TABLECHECK_PATH + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TableCheckProgram, EndsWithTheStatusAScriptReadsAndHelpsOnAsking) {
    ScopedTempDir folder;
    folder.write("clean.txt", fixtureTableText(FixtureFault::none));
    folder.write("gap.txt", fixtureTableText(FixtureFault::wallGap));
    const std::string quick = "--balls=100 --slow-step-ms=0 --picture=none --no-flipper-probes ";
    EXPECT_EQ(statusOf(quick + "clean.txt"), 0);
    EXPECT_EQ(statusOf(quick + "--balls=400 gap.txt"), 1);
    EXPECT_EQ(statusOf(quick + "missing.txt"), 2);
    EXPECT_EQ(statusOf("--balls many clean.txt"), 2);
    EXPECT_EQ(statusOf("--help"), 0);
}

// The checker runs on a machine with no display: the libraries it needs (readelf's
// list) are none of the window's, and it plays its balls with no display named.
TEST(TableCheckProgram, NeedsNoDisplayAndNoWindowLibrary) {
    const CommandResult linked = runShell("readelf --dynamic '" PINBALL_TABLECHECK_PATH "'");
    ASSERT_EQ(linked.status, 0);
    ASSERT_NE(linked.output.find("Shared library: [libc."), std::string::npos) << linked.output;
    for (const char* library : {"libGL.", "libOpenGL.", "libGLX.", "libGLU.", "libGLdispatch.", "libfreetype.",
                                "libfontconfig.", "libSDL2", "libX11.", "libwayland-client."}) {
        EXPECT_EQ(linked.output.find(std::string("Shared library: [") + library), std::string::npos) << library;
    }
    ScopedTempDir folder;
    folder.write("clean.txt", fixtureTableText(FixtureFault::none));
    EXPECT_EQ(statusOf("--balls=30 --slow-step-ms=0 --picture=none clean.txt", "env -u DISPLAY -u WAYLAND_DISPLAY "), 0);
}

// A picture that could not be written at the end is refused at the start: no ball
// plays, and the level is not even loaded (it would make its height map).
TEST(TableCheckProgram, APictureThatCannotBeWrittenIsRefusedBeforeAnyBall) {
    ScopedTempDir folder;
    folder.write("clean.txt", fixtureTableText(FixtureFault::none));
    std::filesystem::create_directory("pictures");
    for (const char* picture : {"pictures", "no-such-folder/seen.png"}) {
        SCOPED_TRACE(picture);
        EXPECT_EQ(statusOf(std::string("--balls=100 --picture=") + picture + " clean.txt"), 2);
        EXPECT_FALSE(std::filesystem::exists("height.txt"));
    }
}

}  // namespace
