/*
 * Drives a Game with hand-made steps instead of simulated ones and checks what its rules make of
 * them. A step is a path of short segments given to applyStep, which turns the pieces into target
 * hits, points, mission progress and the ball's layer. Lost balls come in through holeHit; after
 * the third one the game is over and insertTopScore may enter the score. Effects are read back
 * from the player, the world, the captured debug text and the score file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/Game.h"
#include "platform/DebugChannel.h"
#include "support/StepPath.h"
#include "support/TempDir.h"

namespace {
class GameRules : public ::testing::Test {
protected:
    void SetUp() override { game.addMission(makeTableMission()); }

    // Goes through missions() because currentMission() is null once the mission is complete, while
    // the hit counts must stay readable. Needs the mission that SetUp adds.
    const Mission& mission() const { return *game.missions().front(); }

    ScopedTempDir folder;  // a new top score is saved in the working folder
    // Declared after folder, so it is destroyed first, while the temporary folder still exists.
    Game game;
    DebugCapture debug;
};

// Each piece lies within one band's z range and scores that band alone: 7, 6 and 5 points.
const Segment kBand1 = floorPiece(-3.5f, -3.4f);
const Segment kBand2 = floorPiece(-5.5f, -5.4f);
const Segment kBand3 = floorPiece(-7.5f, -7.4f);
// The 2 is the mesh index of the piece; this target is worth 500.
const Segment kStandup = floorPiece(-12.0f, -12.1f, 2);
}  // namespace

TEST_F(GameRules, BandTargetScoresOncePerSegmentEveryStep) {
    game.applyStep(pathOf({kBand1}));
    game.applyStep(pathOf({kBand1, kBand1}));
    // One hit in the first step and two in the second: 3 * 7 = 21.
    EXPECT_EQ(game.player().score(), 21);
    EXPECT_EQ(mission().targets[0].hits, 3);
    EXPECT_EQ(debug.text(), "TARGET #1 HIT.\nTARGET #1 HIT.\nTARGET #1 HIT.\n");
}

TEST_F(GameRules, MissionCompletesOnceAndThenNothingScores) {
    game.applyStep(pathOf({kBand1, kBand2, kBand3}));
    // The standup is the last open target and completes the mission, so the band piece after it in
    // the same path adds nothing.
    game.applyStep(pathOf({kStandup, kBand1}));
    EXPECT_EQ(game.player().score(), 7 + 6 + 5 + 500);
    EXPECT_EQ(game.currentMission(), nullptr);
    game.applyStep(pathOf({kBand1, kStandup}));
    EXPECT_EQ(game.player().score(), 518);
    EXPECT_EQ(debug.text(), "TARGET #1 HIT.\nTARGET #2 HIT.\nTARGET #3 HIT.\nTARGET #4 HIT.\nMission completed.\n");
}

TEST_F(GameRules, OneSegmentCanScoreTwoTargetsAndComplete) {
    game.applyStep(pathOf({kBand2, kBand3}));
    // Lies in the first band and also carries the standup's mesh index, so this one piece earns 7
    // + 500.
    game.applyStep(pathOf({floorPiece(-3.5f, -3.4f, 2)}));
    EXPECT_EQ(game.player().score(), 6 + 5 + 507);
    EXPECT_EQ(game.currentMission(), nullptr);
}

TEST_F(GameRules, StepPointsAreAdded) {
    StepResult result;
    result.points = 40;
    game.applyStep(result);
    EXPECT_EQ(game.player().score(), 40);
}

TEST_F(GameRules, LayerBoxesSwitchTheBallsLayer) {
    const Segment intoRampEntrance{{3.5f, 0.261f, -9.0f}, {3.5f, 0.261f, -9.5f}, -1};
    game.applyStep(pathOf({floorPiece(-12, -12.5f)}));
    EXPECT_EQ(game.world().ball().layer(), 0);
    const Segment entranceOnly{{3.5f, 0.261f, -9.8f}, {3.5f, 0.261f, -9.9f}, -1};
    game.applyStep(pathOf({entranceOnly}));
    EXPECT_EQ(game.world().ball().layer(), 1);
    // Position 0 means the log begins with this line, so the floor step before it logged nothing
    // else.
    EXPECT_EQ(debug.text().find("Bounding box hit!\n"), 0u);
    // A piece meeting the entrance box and the box below it leaves the ball on the floor.
    game.applyStep(pathOf({intoRampEntrance}));
    EXPECT_EQ(game.world().ball().layer(), 0);
    // Raises the ball to layer 1 again; otherwise the ramp exit would have nothing to lower.
    game.applyStep(pathOf({entranceOnly}));
    const Segment rampExit{{1.6f, 1.0f, -4.2f}, {1.6f, 1.0f, -4.1f}, -1};
    game.applyStep(pathOf({rampExit}));
    EXPECT_EQ(game.world().ball().layer(), 0);
}

TEST_F(GameRules, EmptyStepChangesNothing) {
    game.applyStep(StepResult());
    EXPECT_EQ(game.player().score(), 0);
    EXPECT_EQ(game.world().ball().layer(), 0);
    EXPECT_EQ(debug.text(), "");
}

TEST_F(GameRules, HoleTakesABallAndPutsTheNextOnThePlate) {
    // A moving ball, so that the zero velocity below shows a reset.
    game.world().setBallVelocity({3, 0, 4});
    game.holeHit();
    EXPECT_EQ(game.player().ballsLeft(), 2);
    EXPECT_FALSE(game.isOver());
    EXPECT_TRUE(game.world().isResetRequested());
    EXPECT_EQ(game.world().ball().position().x, 10.5f);
    EXPECT_EQ(game.world().ball().position().z, -2.0f);
    EXPECT_EQ(game.world().ball().velocity(), Vector3());
    EXPECT_EQ(debug.text(), "Hole has been hit\n");
}

TEST_F(GameRules, LastBallEndsTheGameAndANewGameStartsAfresh) {
    game.applyStep(pathOf({kBand1, kBand2, kBand3, kStandup}));
    game.holeHit();
    game.holeHit();
    const Vector3 whereItFell = game.world().ball().position();
    game.holeHit();
    EXPECT_TRUE(game.isOver());
    EXPECT_EQ(game.player().ballsLeft(), 0);
    EXPECT_EQ(game.world().ball().position(), whereItFell);
    // One more hole after the end must not take the count below 0.
    game.holeHit();
    EXPECT_EQ(game.player().ballsLeft(), 0);

    game.insertTopScore();
    EXPECT_TRUE(game.hasNewTopScore());
    EXPECT_EQ(game.topScores()[0], 518);

    game.newGame();
    EXPECT_FALSE(game.isOver());
    EXPECT_FALSE(game.hasNewTopScore());
    EXPECT_EQ(game.player().score(), 0);
    EXPECT_EQ(game.player().ballsLeft(), 3);
    // Completing the mission had left this null.
    EXPECT_EQ(game.currentMission(), game.missions().front().get());
    for (const Target& target : mission().targets) EXPECT_EQ(target.hits, 0);
    game.applyStep(pathOf({kBand1}));
    EXPECT_EQ(game.player().score(), 7);
}

TEST_F(GameRules, TopScoreInsertionOnlyWhileOverAndOnce) {
    game.applyStep(pathOf({kBand1}));
    game.insertTopScore();
    EXPECT_FALSE(game.hasNewTopScore());  // the game is not over
    for (int ball = 0; ball < 3; ++ball) game.holeHit();
    EXPECT_EQ(folder.read("hiscores.txt"), "") << "nothing entered yet";
    game.insertTopScore();
    EXPECT_EQ(folder.read("hiscores.txt"), "7\n0\n0\n") << "saved the moment it entered";
    // A second insertion would give 7, 7, 0, since 7 beats the zero in second place.
    game.insertTopScore();
    EXPECT_EQ(game.topScores(), (std::array<std::int32_t, 3>{7, 0, 0}));
}

// A score file the game cannot read may hold scores worth keeping: one line says so,
// the game plays with zeros, and neither a new top score nor the end writes over it.
TEST_F(GameRules, AScoreFileThatCannotBeReadIsLeftAsItIs) {
    // A directory under the file's name cannot be read as a file whatever rights the test runs
    // with.
    std::filesystem::create_directory("hiscores.txt");
    testing::internal::CaptureStderr();
    game.loadHighScores();
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, "hiscores.txt cannot be read (is a directory, FIFO or device); playing with zeros and leaving it "
                       "as it is.\n");
    EXPECT_EQ(game.topScores(), (std::array<std::int32_t, 3>{0, 0, 0}));
    game.applyStep(pathOf({kBand1}));
    for (int ball = 0; ball < 3; ++ball) game.holeHit();
    // The complaint belongs to loading alone; entering and saving afterwards stay silent.
    testing::internal::CaptureStderr();
    game.insertTopScore();
    game.saveHighScores();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(game.hasNewTopScore());
    EXPECT_TRUE(std::filesystem::is_directory("hiscores.txt"));
}
