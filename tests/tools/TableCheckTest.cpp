// The table checker run as a table author runs it, on small tables that each hold one
// known fault (it must find exactly that fault, at its place), on a table without
// one, and on the shipped table with different numbers of workers.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "tools/CheckFixtures.h"

namespace {

struct CheckRun {
    int status = -1;
    std::string out;
};

// Runs the checker in the working directory (a temporary folder) on a level there.
CheckRun check(const std::string& arguments) {
    const std::string command = std::string(PINBALL_TABLECHECK_PATH) + " " + arguments + " 2>/dev/null";
    CheckRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct FoundFault {
    std::string kind;
    float x = 0, z = 0;
    std::string line;
};

// The faults of a JSON report, one per line.
std::vector<FoundFault> faultsOf(const std::string& json) {
    std::vector<FoundFault> faults;
    std::istringstream lines(json);
    std::string line;
    while (std::getline(lines, line)) {
        char kind[64] = {}, policy[16] = {};
        unsigned seed = 0;
        int step = 0;
        float x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(),
                        " {\"kind\": \"%63[^\"]\", \"policy\": \"%15[^\"]\", \"seed\": %u, \"step\": %d, "
                        "\"x\": %f, \"y\": %f, \"z\": %f",
                        kind, policy, &seed, &step, &x, &y, &z) == 7) {
            faults.push_back({kind, x, z, line});
        }
    }
    return faults;
}

// Quick runs: no timing faults on a busy machine, no picture unless asked.
constexpr const char* kQuick = "--json --threads 4 --slow-step-ms 0 --picture none ";

TEST(TableCheck, ATableWithoutAFaultPassesAndGetsItsPicture) {
    ScopedTempDir folder;
    folder.write("clean.txt", fixtureTableText(FixtureFault::none));
    const CheckRun run = check("--balls 150 --threads 4 --slow-step-ms 0 --picture seen.png clean.txt");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("faults: 0"), std::string::npos) << run.out;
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
    const CheckRun run = check(std::string(kQuick) + "--balls 800 --no-flipper-probes faulty.txt");

    EXPECT_EQ(run.status, 1);
    const std::vector<FoundFault> faults = faultsOf(run.out);
    EXPECT_FALSE(faults.empty()) << run.out.substr(0, 2000);
    for (const FoundFault& fault : faults) {
        EXPECT_TRUE(fault.kind == place.faultKind || (place.alsoKind != nullptr && fault.kind == place.alsoKind))
            << fault.line;
        EXPECT_TRUE(fault.x >= place.lowX && fault.x <= place.highX && fault.z >= place.lowZ && fault.z <= place.highZ)
            << fault.line;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FaultyTable,
                         testing::Values(FixtureFault::wallGap, FixtureFault::wallFacingAway,
                                         FixtureFault::trappingLedge, FixtureFault::rampOffLayer,
                                         FixtureFault::flipperAloft),
                         fixtureName);

// The rest test's drops of one flipper in a JSON report: true for each that rolled off.
std::vector<bool> restDrops(const std::string& json, const std::string& side) {
    std::vector<bool> rolled;
    std::istringstream lines(json);
    bool inSide = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"left\": {") != std::string::npos || line.find("\"right\": {") != std::string::npos) {
            inSide = line.find("\"" + side + "\": {") != std::string::npos;
        }
        if (inSide && line.find("{\"at\": ") != std::string::npos) {
            rolled.push_back(line.find("\"rolledOff\": true") != std::string::npos);
        }
    }
    return rolled;
}

TEST(TableCheck, ABallThatStaysAtRestAgainstALoweredFlipperIsAFault) {
    ScopedTempDir folder;
    folder.write("clean.txt", fixtureTableText(FixtureFault::none));
    folder.write("stop.txt", fixtureTableText(FixtureFault::armStop));
    const CheckRun clean = check(std::string(kQuick) + "--balls 0 clean.txt");
    const CheckRun stop = check(std::string(kQuick) + "--balls 0 stop.txt");

    EXPECT_EQ(clean.status, 0) << clean.out;
    for (const char* side : {"left", "right"}) {
        const std::vector<bool> drops = restDrops(clean.out, side);
        EXPECT_EQ(drops.size(), 8u) << side;
        EXPECT_EQ(std::count(drops.begin(), drops.end(), false), 0) << side;
    }
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(restDrops(stop.out, "left"), restDrops(clean.out, "left"));
    // The last three are let go above the arm: they roll down it into the post and rest there.
    const std::vector<bool> right = restDrops(stop.out, "right");
    ASSERT_EQ(right.size(), 8u);
    EXPECT_EQ(std::count(right.end() - 3, right.end(), false), 3);
}

// The first policy's count of drains by where they left play, from a JSON report.
int drainsOf(const std::string& json, const std::string& region) {
    const std::string key = "\"" + region + "\": ";
    const size_t at = json.find(key, json.find("\"drains\": {"));
    return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + key.size());
}

TEST(TableCheck, ADrainCountsWhereTheBallLeftPlayNotWhereItMetTheHole) {
    ScopedTempDir folder;
    folder.write("outlane.txt", fixtureTableText(FixtureFault::leftOutlaneOnly));
    const CheckRun run = check(std::string(kQuick) + "--balls 40 --policies none --no-flipper-probes outlane.txt");
    EXPECT_EQ(run.status, 0) << run.out.substr(0, 2000);
    // Every ball meets the hole between the flippers, and every one left play by the lane.
    EXPECT_EQ(drainsOf(run.out, "left outlane"), 40) << run.out.substr(0, 2000);
    EXPECT_EQ(drainsOf(run.out, "centre"), 0);
    EXPECT_EQ(drainsOf(run.out, "right outlane"), 0);
    EXPECT_NE(run.out.find("\"outlanePercent\": 100.00"), std::string::npos);
}

TEST(TableCheck, AWallNamedAsAGateLetsBallsThroughFromBehindWithoutAFault) {
    ScopedTempDir folder;
    folder.write("gate.txt", fixtureTableText(FixtureFault::gateFacingAway));
    // As many balls as find the wall facing away when it is not named so.
    const CheckRun run = check(std::string(kQuick) + "--balls 800 --no-flipper-probes gate.txt");
    EXPECT_EQ(run.status, 0) << run.out.substr(0, 2000);
    EXPECT_TRUE(faultsOf(run.out).empty());
    EXPECT_NE(run.out.find("\"BackwardsGate (#"), std::string::npos) << "no ball met the gate";
}

TEST(TableCheck, TheSameSeedsGiveTheSameReportOnOneAndOnEightWorkers) {
    ScopedTempDir folder;
    copyShippedTable(folder.path());
    const std::string common = "--json --slow-step-ms 0 --picture none --balls 100 --seed 7 asciitest.txt";
    const CheckRun one = check("--threads 1 " + common);
    const CheckRun eight = check("--threads 8 " + common);
    ASSERT_NE(one.status, -1);
    EXPECT_EQ(one.status, eight.status);
    EXPECT_EQ(one.out, eight.out);
    EXPECT_NE(one.out.find("\"ballsPerPolicy\": 100"), std::string::npos);
}

TEST(TableCheck, BadCommandLinesAreRefusedWithStatusTwo) {
    ScopedTempDir folder;
    folder.write("clean.txt", fixtureTableText(FixtureFault::none));
    folder.write("broken.txt", "Meshes: 1\n");
    for (const char* arguments : {"", "--balls many clean.txt", "--policies none,sideways clean.txt",
                                  "--launch 30,10 clean.txt", "--frobnicate clean.txt", "missing.txt", "broken.txt"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(check(arguments).status, 2);
    }
    const CheckRun help = check("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: tablecheck [options] LEVEL_FILE"), std::string::npos);
}

}  // namespace
