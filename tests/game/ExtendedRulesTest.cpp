// The extended game's rules on pieces of path, as the classic rules are tested: what
// each feature awards, the missions one after another, the ball saver, the extra ball
// and the extended game's own top scores.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/DebugChannel.h"
#include "support/StepPath.h"
#include "support/TempDir.h"

namespace {
// Each test sends hand-made pieces of path through Game::applyStep, or calls holeHit and the
// rules' clock directly, and never runs the physics. Awards are read back from the captured debug
// text, the score and the extended lamps. The fixture binds the features to mesh numbers, starts
// an extended game and empties the debug text, so a test sees only its own messages. A touch
// scores when it begins, so shots must be separated by a step across the open table to count
// again.
constexpr int kPopBumperMesh = 5;
constexpr int kSlingshotMesh = 6;
constexpr float kFrame = 1.0f / 30.0f;

// Pieces that make each shot (clear of every band and of the lane unless they are one).
const Segment kBand1 = floorPiece(-3.5f, -3.4f);
const Segment kBand2 = floorPiece(-5.5f, -5.4f);
const Segment kBand3 = floorPiece(-7.5f, -7.4f);
// The three feature pieces cover the same stretch and differ only in mesh number, so an award can
// only come from the feature bound to that mesh.
const Segment kPopBumper = floorPiece(-15.0f, -15.1f, kPopBumperMesh);
const Segment kSlingshot = floorPiece(-15.0f, -15.1f, kSlingshotMesh);
const Segment kStandup = floorPiece(-15.0f, -15.1f, kStandupTargetMesh);
// Mesh -1 means the piece touches no mesh. The place alone is not enough for a ride: from layer 0
// this piece gives the bounding box line without an award.
const Segment kAtRampExit{{1.6f, 1.0f, -4.5f}, {1.6f, 1.0f, -4.45f}, -1};
// Up the table is towards smaller z. The two lane pieces cover the same stretch in opposite
// directions, and only this one scores.
const Segment kUpTheBumperLane = floorPiece(-12.0f, -12.3f);
const Segment kDownTheBumperLane = floorPiece(-12.3f, -12.0f);
const Segment kOpenTable = floorPiece(-15.0f, -15.5f);

// A table of eight meshes with the standup target, a pop bumper and a slingshot, and
// the bumper lane or not.
void bindFeatures(Game& game, bool bumperLane = true) {
    // Indexed by mesh number, so all feature meshes must be below 8. Mesh 7 stays without a
    // feature and serves as a plain wall in a later test.
    std::vector<Feature> features(8, Feature::none);
    features[kStandupTargetMesh] = Feature::standupTarget;
    features[kPopBumperMesh] = Feature::popBumper;
    features[kSlingshotMesh] = Feature::slingshot;
    game.extendedRules().bindTable(features, bumperLane);
}

class ExtendedRulesTest : public ::testing::Test {
protected:
    // The classic mission is added although the extended game is played: without it, the tests
    // that expect no classic target lines, or expect them back after newGame, would prove nothing.
    void SetUp() override {
        game.addMission(makeTableMission());
        bindFeatures(game);
        game.newExtendedGame();
        debug.clear();
    }

    // One step on the path, then a step across the open table, so the next touch is fresh.
    void shot(const Segment& piece) {
        game.applyStep(pathOf({piece}));
        game.applyStep(pathOf({kOpenTable}));
    }
    // The layer is set before every ride because the exit scores only for a ball coming from layer
    // 1.
    void rampRide() {
        game.world().setBallLayer(1);
        shot(kAtRampExit);
    }
    // Completes mission 1 of round 1, which needs each of these four shots once, and so leaves the
    // multiplier at 2.
    void completeBandsAndTarget() {
        for (const Segment& piece : {kBand1, kBand2, kBand3, kStandup}) shot(piece);
    }
    // Bands and target, the ramp twice, the bumper lane, ten pop bumpers.
    void completeUpToTheExtraBall() {
        // Four missions are completed here, one per group of shots, so the chain stands at mission
        // 5 afterwards. The multiplier rises by one with each, from 1 to 5.
        completeBandsAndTarget();
        rampRide();
        rampRide();
        shot(kUpTheBumperLane);
        for (int hit = 0; hit < 10; ++hit) shot(kPopBumper);
    }
    // A launch from the plate, then seconds of play.
    void launchAndPlay(float seconds) {
        // The flag is true only for the launch frame. Only the rules' clock advances and the ball
        // is not moved; 7.5 seconds come to about 225 further frames.
        game.extendedRules().advance(kFrame, true);
        for (float t = 0; t < seconds; t += kFrame) game.extendedRules().advance(kFrame, false);
    }
    int ballsLeft() const { return game.player().ballsLeft(); }

    // Declared first, so the folder exists before the game is built and is removed only after the
    // game is destroyed.
    ScopedTempDir folder;
    DebugCapture debug;
    Game game;
};

struct AwardCase {
    const char* name;
    // Each inner list is one applyStep call and may hold several pieces. {{kBand2}, {kBand2,
    // kBand2}, {kBand2}} is three steps with four pieces, yet one unbroken touch, so it scores 6
    // once.
    std::vector<std::vector<Segment>> steps;
    int layerAtStart;
    int points;
    // The complete debug text expected, compared exactly, so an extra message fails the case as
    // well.
    const char* lines;
};

// SetUp runs anew for each case, so every row starts with a fresh game, score 0 and multiplier 1.
class ExtendedAwards : public ExtendedRulesTest, public ::testing::WithParamInterface<AwardCase> {};

const AwardCase kAwardCases[] = {
    {"BandOnEntry", {{kBand1}}, 0, 7, "Award: Band 1, 7 points\n"},
    {"BandOnceWhileTheBallStaysInIt", {{kBand2}, {kBand2, kBand2}, {kBand2}}, 0, 6, "Award: Band 2, 6 points\n"},
    {"BandAgainAfterLeavingIt", {{kBand3}, {kOpenTable}, {kBand3}}, 0, 10,
     "Award: Band 3, 5 points\nAward: Band 3, 5 points\n"},
    {"PopBumper", {{kPopBumper}}, 0, 100, "Award: Pop bumper, 100 points\n"},
    {"PopBumperOnceForAContactThatGoesOn", {{kPopBumper, kPopBumper}, {kPopBumper}}, 0, 100,
     "Award: Pop bumper, 100 points\n"},
    {"Slingshot", {{kSlingshot}}, 0, 30, "Award: Slingshot, 30 points\n"},
    {"StandupTarget", {{kStandup}}, 0, 500, "Award: Standup target, 500 points\n"},
    {"RampRideFromTheRampsLayer", {{kAtRampExit}}, 1, 1000, "Bounding box hit!\nAward: Ramp ride, 1000 points\n"},
    {"NoRampRideOnTheFloor", {{kAtRampExit}}, 0, 0, "Bounding box hit!\n"},
    {"BumperLaneGoingUp", {{kUpTheBumperLane}, {kUpTheBumperLane}}, 0, 750, "Award: Bumper lane, 750 points\n"},
    {"NoBumperLaneComingDown", {{kDownTheBumperLane}}, 0, 0, ""},
    {"NothingOnTheOpenTable", {{kOpenTable}, {}}, 0, 0, ""},
};

// The row names become part of the test names, so gtest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shots, ExtendedAwards, ::testing::ValuesIn(kAwardCases),
                         [](const auto& param) { return std::string(param.param.name); });
}  // namespace

TEST_P(ExtendedAwards, ScoreTheirPointsOnceATouch) {
    const AwardCase& c = GetParam();
    game.world().setBallLayer(c.layerAtStart);
    for (const auto& step : c.steps) game.applyStep(pathOf(step));
    EXPECT_EQ(game.player().score(), c.points);
    EXPECT_EQ(debug.text(), c.lines);
}

// A feature scores where it answered the contact, also when the piece of path ends on
// another mesh of the same cluster (a wall beside a slingshot), and not where the
// cluster had already turned the ball away before its response ran.
TEST_F(ExtendedRulesTest, AFeatureScoresWhereItAnsweredTheContact) {
    // The piece itself ends on the plain mesh 7. The slingshot contact is a copy with another mesh
    // number and endsPiece off, so the award cannot depend on which mesh ended the piece.
    StepResult beside = pathOf({floorPiece(-15.0f, -15.1f, 7)});
    Contact slingshot = beside.contacts.front();
    slingshot.meshIndex = kSlingshotMesh;
    slingshot.endsPiece = false;
    beside.contacts.push_back(slingshot);
    game.applyStep(beside);
    EXPECT_EQ(debug.text(), "Award: Slingshot, 30 points\n");
    game.applyStep(pathOf({kOpenTable}));
    StepResult unanswered = pathOf({kPopBumper});
    // An answered pop bumper would add 100. The score staying at the slingshot's 30 shows that
    // this contact was ignored.
    unanswered.contacts.front().answered = false;
    game.applyStep(unanswered);
    EXPECT_EQ(game.player().score(), 30);
}

TEST_F(ExtendedRulesTest, TheFirstMissionIsTheClassicOneAndTheNextIsNamedWhenItCompletes) {
    EXPECT_STREQ(game.extendedRules().missionName(), "Bands and target");
    shot(kBand1);
    // shot() leaves the band in between, so this is a fresh touch, but the mission does not count
    // the same band again. The lit lamps show the shots still missing.
    shot(kBand1);
    EXPECT_EQ(game.extendedLamps().progress, 1) << "a band counts once";
    EXPECT_TRUE(game.extendedLamps().shotLit[shotIndex(Shot::band2)]);
    EXPECT_FALSE(game.extendedLamps().shotLit[shotIndex(Shot::band1)]);
    for (const Segment& piece : {kBand2, kBand3}) shot(piece);
    debug.clear();
    shot(kStandup);
    // The order matters: the shot's own award first, then the mission's, then the next mission.
    // The 500 is not doubled, because the multiplier rises only after the shot that completes the
    // mission.
    EXPECT_EQ(debug.text(), "Award: Standup target, 500 points\n"
                            "Award: Mission completed, 2500 points\n"
                            "Mission: Ride the ramp 0/2 (mission 2, round 1)\n");
    EXPECT_EQ(game.extendedLamps().mission, 2);
    EXPECT_EQ(game.extendedLamps().multiplier, 2);
    EXPECT_TRUE(game.extendedLamps().shotLit[shotIndex(Shot::rampRide)]);
    // The score already holds the earlier awards, so only the difference is checked: 100 times the
    // multiplier 2 gives 200.
    const int before = game.player().score();
    shot(kPopBumper);
    EXPECT_EQ(game.player().score() - before, 200) << "every award counts twice now";
}

TEST_F(ExtendedRulesTest, NoTargetLineNorClassicMissionInTheExtendedGame) {
    // The same shots make up the classic mission, so its lines would appear here if the classic
    // rules were still running.
    completeBandsAndTarget();
    EXPECT_EQ(debug.text().find("TARGET #"), std::string::npos);
    EXPECT_EQ(debug.text().find("Mission completed.\n"), std::string::npos);
}

TEST_F(ExtendedRulesTest, TheChainStartsOverHarderAfterItsLastMission) {
    completeUpToTheExtraBall();
    // Two standup hits complete mission 5. Mission 6 then takes a ramp ride, the bumper lane, the
    // standup target and the slingshot hits below.
    shot(kStandup);
    shot(kStandup);
    EXPECT_EQ(game.extendedLamps().mission, 6);
    rampRide();
    shot(kUpTheBumperLane);
    shot(kStandup);
    debug.clear();
    for (int hit = 0; hit < 3; ++hit) shot(kSlingshot);
    // The completion awards stay at 2500 and 10000 although the multiplier is already 5: it
    // applies to shots only. Round 2 asks for each of the four shots twice, hence 0/8.
    EXPECT_NE(debug.text().find("Award: Mission completed, 2500 points\n"
                                "Award: Chain completed, 10000 points\n"
                                "Mission: Bands and target 0/8 (mission 1, round 2)\n"),
              std::string::npos)
        << debug.text();
    EXPECT_EQ(game.extendedLamps().round, 2);
    // Six completed missions would take the multiplier from 1 to 7 without the limit.
    EXPECT_EQ(game.extendedLamps().multiplier, 5) << "no more than five";
    EXPECT_EQ(game.extendedRules().tally().missions, 6);
    shot(kBand1);
    shot(kBand1);
    shot(kBand1);
    EXPECT_EQ(game.extendedLamps().progress, 2) << "each band twice in round 2";
}

TEST_F(ExtendedRulesTest, TheBallSaverGivesOneBallBackSoonAfterTheLaunch) {
    EXPECT_FALSE(game.extendedLamps().ballSaveOn) << "not before the launch";
    // The saver's end is bracketed, not pinned: still on after 7.5 seconds, off after 8.1.
    launchAndPlay(7.5f);
    EXPECT_TRUE(game.extendedLamps().ballSaveOn);
    game.holeHit();
    EXPECT_EQ(ballsLeft(), 3);
    EXPECT_EQ(game.world().ball().position().x, 10.5f) << "back on the plate";
    EXPECT_EQ(debug.text(), "Hole has been hit\nAward: Ball saved, 0 points\n");
    EXPECT_FALSE(game.extendedLamps().ballSaveOn);
    // This is the same ball launched again after its save, so the launch must not light the saver
    // a second time.
    launchAndPlay(1.0f);
    game.holeHit();
    EXPECT_EQ(ballsLeft(), 2) << "once a ball";
    launchAndPlay(8.1f);
    EXPECT_FALSE(game.extendedLamps().ballSaveOn);
    game.holeHit();
    EXPECT_EQ(ballsLeft(), 1) << "too late";
    EXPECT_EQ(game.extendedRules().tally().ballSaves, 1);
}

TEST_F(ExtendedRulesTest, ATiltPutsTheBallSaverOut) {
    // One second after a launch the saver would still be on, so losing the ball here is due to the
    // tilt alone.
    launchAndPlay(1.0f);
    game.tiltBegan();
    game.holeHit();
    EXPECT_EQ(ballsLeft(), 2);
}

TEST_F(ExtendedRulesTest, ThePopBumpersMissionLightsAnExtraBallThatARampRideCollects) {
    completeUpToTheExtraBall();
    EXPECT_TRUE(game.extendedLamps().extraBallLit);
    debug.clear();
    // The two rides made on the way here gave no ball, because the extra ball was not lit yet.
    // This one raises the count from 3 to 4.
    rampRide();
    EXPECT_EQ(ballsLeft(), 4);
    EXPECT_FALSE(game.extendedLamps().extraBallLit);
    EXPECT_NE(debug.text().find("Award: Extra ball, 0 points\n"), std::string::npos) << debug.text();
    EXPECT_EQ(game.extendedRules().tally().extraBalls, 1);
}

// The last ball can still win one more, once a game; the game then ends on the ball after.
TEST_F(ExtendedRulesTest, TheLastBallLightsTheExtraBallWhenTheGameGaveNone) {
    // No launch is reported to the rules, so the saver stays off and each hole hit costs a ball.
    // The count runs 3, 2, 1, back to 2 with the ride, then 1 and 0.
    game.holeHit();
    EXPECT_FALSE(game.extendedLamps().extraBallLit);
    game.holeHit();
    EXPECT_TRUE(game.extendedLamps().extraBallLit);
    rampRide();
    EXPECT_EQ(ballsLeft(), 2);
    game.holeHit();
    EXPECT_FALSE(game.extendedLamps().extraBallLit) << "the game gave one already";
    game.holeHit();
    EXPECT_TRUE(game.isOver());
    EXPECT_FALSE(game.extendedLamps().playing);
}

TEST_F(ExtendedRulesTest, NothingScoresOnceTheGameIsOver) {
    for (int ball = 0; ball < 3; ++ball) game.holeHit();
    shot(kPopBumper);
    EXPECT_EQ(game.player().score(), 0);
}

TEST_F(ExtendedRulesTest, TheTopThreeGoToTheirOwnFile) {
    game.loadHighScores();
    EXPECT_EQ(folder.read("hiscores-extended.txt"), "0\n0\n0\n") << "made at start-up like hiscores.txt";
    shot(kStandup);
    for (int ball = 0; ball < 3; ++ball) game.holeHit();
    // The score goes into the list of the game being played: the extended file takes the 500 while
    // the classic file keeps its zeros.
    game.insertTopScore();
    EXPECT_TRUE(game.hasNewTopScore());
    EXPECT_EQ(folder.read("hiscores-extended.txt"), "500\n0\n0\n");
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");
    EXPECT_EQ(game.topScores(), (TopScores{0, 0, 0}));

    // The same Game object goes on with a classic game, to show that the separation holds the
    // other way too: 7 goes to the classic file and the extended list keeps its 500.
    game.newGame();
    game.applyStep(pathOf({kBand1}));
    for (int ball = 0; ball < 3; ++ball) game.holeHit();
    game.insertTopScore();
    EXPECT_EQ(folder.read("hiscores.txt"), "7\n0\n0\n");
    EXPECT_EQ(game.extendedTopScores(), (TopScores{500, 0, 0}));
}

TEST_F(ExtendedRulesTest, AnExtendedScoreFileThatCannotBeReadIsLeftAsItIs) {
    // A directory under the score file's name makes reading fail whatever the user's permissions
    // are.
    std::filesystem::create_directory("hiscores-extended.txt");
    testing::internal::CaptureStderr();
    game.loadHighScores();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "hiscores-extended.txt cannot be read (is a directory, FIFO or device); playing with zeros and "
              "leaving it as it is.\n");
    shot(kStandup);
    for (int ball = 0; ball < 3; ++ball) game.holeHit();
    game.insertTopScore();
    // Neither inserting nor saving may replace the unreadable entry, and the 500 must not end up
    // in the classic file instead.
    game.saveHighScores();
    EXPECT_TRUE(std::filesystem::is_directory("hiscores-extended.txt"));
    EXPECT_EQ(folder.read("hiscores.txt"), "0\n0\n0\n");
}

TEST_F(ExtendedRulesTest, ANewClassicGamePlaysTheClassicRulesAgain) {
    shot(kPopBumper);
    game.newGame();
    EXPECT_FALSE(game.isExtended());
    EXPECT_FALSE(game.extendedLamps().playing);
    debug.clear();
    // Under the extended rules this step would give 107 points and award lines. The classic rules
    // count only the band.
    game.applyStep(pathOf({kBand1, kPopBumper}));
    EXPECT_EQ(game.player().score(), 7);
    EXPECT_EQ(debug.text(), "TARGET #1 HIT.\n");
}

// What the rules keep, put back into another game, plays on exactly alike: the mission
// and its counts, the multiplier, the saver, the extra ball and a touch still going on.
TEST_F(ExtendedRulesTest, ItsStatePutBackPlaysOnAlike) {
    completeBandsAndTarget();
    rampRide();
    launchAndPlay(2.0f);
    // No step across the open table follows, so the state is taken while the pop bumper touch is
    // still going on.
    game.applyStep(pathOf({kPopBumper}));
    const ExtendedState kept = game.extendedRules().state();

    Game other;
    bindFeatures(other);
    other.newExtendedGame();
    // Restoring comes after newExtendedGame, so that the kept state replaces the fresh one. Only
    // the rules' state is carried over, so the checks below use messages, lamps and the tally, not
    // the score.
    other.extendedRules().restore(kept);
    for (Game* each : {&game, &other}) {
        debug.clear();
        each->applyStep(pathOf({kPopBumper}));
        EXPECT_EQ(debug.text(), "") << "the same touch goes on";
        each->world().setBallLayer(1);
        each->applyStep(pathOf({kAtRampExit}));
        // One ride was made before the state was taken, so this second one completes mission 2. It
        // pays 1000 times 2, and the completion then raises the multiplier to 3.
        EXPECT_EQ(debug.text(), "Bounding box hit!\nAward: Ramp ride, 2000 points\nAward: Mission completed, 2500 "
                                "points\nMission: Bumper lane 0/1 (mission 3, round 1)\n");
        EXPECT_TRUE(each->extendedLamps().ballSaveOn);
        EXPECT_EQ(each->extendedLamps().multiplier, 3);
        EXPECT_EQ(each->extendedRules().tally().awards, game.extendedRules().tally().awards);
    }
}

// A table without the bumper lane: its box scores nothing, and the chain passes over
// the lane's mission and leaves the lane out of the others.
TEST_F(ExtendedRulesTest, ATableWithoutTheBumperLanePassesItsMissionOver) {
    Game laneless;
    bindFeatures(laneless, false);
    laneless.newExtendedGame();
    laneless.applyStep(pathOf({kUpTheBumperLane}));
    EXPECT_EQ(laneless.player().score(), 0);
    // The pieces follow one another without the open table between them, since each is a different
    // feature. The open table comes last to end the standup touch.
    for (const Segment& piece : {kBand1, kBand2, kBand3, kStandup, kOpenTable}) laneless.applyStep(pathOf({piece}));
    for (int ride = 0; ride < 2; ++ride) {
        laneless.world().setBallLayer(1);
        laneless.applyStep(pathOf({kAtRampExit}));
        laneless.applyStep(pathOf({kOpenTable}));
    }
    EXPECT_STREQ(laneless.extendedRules().missionName(), "Pop bumpers");
    // In the full chain number 3 is the bumper lane. Here the pop bumpers take that number, so a
    // mission passed over leaves no gap in the count.
    EXPECT_EQ(laneless.extendedLamps().mission, 3);
    EXPECT_FALSE(laneless.extendedLamps().shotLit[shotIndex(Shot::bumperLane)]);
}
