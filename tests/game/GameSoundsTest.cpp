// What the player hears: scripted steps and rule events against a sink that records
// every sound with its volume and stereo position.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/GameSounds.h"
#include "platform/DebugChannel.h"
#include "support/TempDir.h"
#include "table/MeshKinds.h"

namespace {
// One step lasts a thirtieth of a second, so a ball that moves 0.5 within a step rolls at 15 units
// per second.
constexpr float kStep = 0.033333335f;
constexpr float kTolerance = 1e-4f;

// One call of play with its arguments. Expected sounds use the same type, so expectPlayed can
// compare the two lists field by field.
struct Played {
    SoundEffect effect;
    float volume;
    float pan;
};

struct Rolling {
    float volume;
    float pitch;
    float pan;
};

// Keeps the calls in the order they came, so a test can check the sequence as well as the sounds.
// Rolling updates go to a list of their own, because they can come with every step and would bury
// the single sounds.
struct RecordingSink final : SoundSink {
    void play(SoundEffect effect, float volume, float pan) override { played.push_back({effect, volume, pan}); }
    void setRolling(float volume, float pitch, float pan) override { rolling.push_back({volume, pitch, pan}); }
    void stopAll() override { ++stops; }

    std::vector<Played> played;
    std::vector<Rolling> rolling;
    int stops = 0;
};

// The size check is fatal and comes first: without it the loop could index past the end of a
// shorter played list. It ends this helper, not the calling test.
void expectPlayed(const std::vector<Played>& played, const std::vector<Played>& expected) {
    ASSERT_EQ(played.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(played[i].effect, expected[i].effect) << "sound " << i;
        EXPECT_NEAR(played[i].volume, expected[i].volume, kTolerance) << "sound " << i;
        EXPECT_NEAR(played[i].pan, expected[i].pan, kTolerance) << "sound " << i;
    }
}

// The pan of a sound at x: 0.8 of the way to the side at the table's edges (x 0 and 11).
float panAt(float x) { return 0.8f * (x - 5.5f) / 5.5f; }

// The order must match the list SetUp hands to bindTable, since a segment names its mesh by this
// number. The two walls are separate entries so that a test can touch both in one step.
enum MeshIndex : int { kWall, kPopBumper, kSlingshot, kHole, kPlate, kOtherWall };

// A ball at x, z moving at `speed` in the direction (dx, dz) meets a mesh, and leaves
// in the direction (outX, outZ): the step's path is the piece up to the contact and
// the free piece after it.
struct Meeting {
    float x, z;
    float dx, dz;
    float outX, outZ;
    float speed;
    int mesh;
};

class Sounds : public ::testing::Test {
protected:
    // The sink is passed by pointer and declared before the sounds, so it outlives them. The two
    // numbers after the list are the x of the left and the right flipper, which the flipper test
    // expects in the pans.
    void SetUp() override {
        sounds.setSink(&sink);
        sounds.bindTable({{MeshSound::wall, MeshSound::popBumper, MeshSound::slingshot, MeshSound::silent,
                           MeshSound::launcherPlate, MeshSound::wall},
                          3.1f,
                          6.9f});
    }

    // One step whose path holds the meetings, in order, each a contact that ends its piece.
    void step(const std::vector<Meeting>& meetings) {
        StepResult result;
        Vector3 velocityAfter;
        for (const Meeting& m : meetings) {
            const Vector3 at{m.x, 0.261f, m.z};
            const Vector3 normal = normalized(Vector3{m.outX - m.dx, 0, m.outZ - m.dz});
            result.startVelocity = m.speed * normalized(Vector3{m.dx, 0, m.dz});
            result.contacts.push_back({m.mesh, static_cast<int>(result.segments.size()), true, true, at, normal,
                                       approachSpeed(result.startVelocity, normal), 0.5f});
            result.segments.push_back({at - 0.1f * Vector3{m.dx, 0, m.dz}, at, m.mesh});
            result.segments.push_back({at, at + 0.1f * Vector3{m.outX, 0, m.outZ}, -1});
            velocityAfter = 0.8f * result.startVelocity;
        }
        sounds.stepped(result, {}, velocityAfter, kStep, false);
    }

    // A step without contacts or movement, used to let an earlier contact come to an end.
    void quietStep() { sounds.stepped({}, {}, {}, kStep, false); }

    DebugCapture debug;
    RecordingSink sink;
    GameSounds sounds;
};
}  // namespace

TEST_F(Sounds, BumperAndSlingshotKicksAreLouderWithSpeedAndPannedWhereTheyHappen) {
    step({{8.25f, -12, 0, -1, 0, 1, 10, kPopBumper}});
    quietStep();
    quietStep();
    step({{8.25f, -12, 0, -1, 0, 1, 40, kPopBumper}});
    step({{2.0f, -4, 1, 0, -1, 0, 60, kSlingshot}});
    // At x 8.25 the pan is 0.8 * 2.75 / 5.5 = 0.4. Speed 10 gives volume 0.625, while 40 and 60
    // both reach the full 1.0.
    expectPlayed(sink.played, {{SoundEffect::popBumper, 0.625f, panAt(8.25f)},
                               {SoundEffect::popBumper, 1.0f, panAt(8.25f)},
                               {SoundEffect::slingshot, 1.0f, panAt(2.0f)}});
    // 0.625 is exact in binary and lies halfway between two printable values; rounding to even
    // gives 0.62, not 0.63.
    EXPECT_NE(debug.text().find("Sound pop bumper: volume 0.62, pan 0.40\n"), std::string::npos) << debug.text();
}

TEST_F(Sounds, AWallSoundsByTheSpeedIntoItNotTheBallsSpeed) {
    const struct {
        const char* what;
        Meeting contact;
        float volume;   // < 0: not heard
    } cases[] = {
        // Head on at 20: all of it goes into the wall, and the volume goes with the
        // speed into it, full at 25.
        {"head on, fast", {5, -19, 0, -1, 0, 1, 20, kWall}, 0.8f},
        // At 30 degrees to the wall only half of the 20 goes into it.
        {"glancing, fast", {5, -19, 0.866025f, -0.5f, 0.866025f, 0.5f, 20, kWall}, 0.4f},
        {"head on, slow", {5, -19, 0, -1, 0, 1, 7, kWall}, 0.28f},
        {"too slow to hear", {5, -19, 0, -1, 0, 1, 5.5f, kWall}, -1},
    };
    for (const auto& c : cases) {
        sounds = GameSounds();
        sink.played.clear();
        SetUp();
        step({c.contact});
        if (c.volume < 0) {
            EXPECT_TRUE(sink.played.empty()) << c.what;
            continue;
        }
        SCOPED_TRACE(c.what);
        expectPlayed(sink.played, {{SoundEffect::wallHit, c.volume, panAt(5)}});
    }
}

TEST_F(Sounds, RollingAlongAWallSoundsOnceNotEveryStep) {
    // A hit at 45 degrees, then ten steps gliding along the same wall, each turning the
    // ball by a few degrees: the glide is heard only when it hits hard again.
    step({{5, -19, 0.707107f, -0.707107f, 0.707107f, 0.707107f, 20, kWall}});
    for (int i = 0; i < 10; ++i) step({{5, -19, 0.99f, -0.141f, 0.99f, 0.141f, 20, kWall}});
    ASSERT_EQ(sink.played.size(), 1u);
    step({{5, -19, 0.707107f, -0.707107f, 0.707107f, 0.707107f, 20, kWall}});   // hard, though still in contact
    EXPECT_EQ(sink.played.size(), 2u);
    // After leaving the wall, a lighter hit is a fresh knock again.
    for (int i = 0; i < 8; ++i) quietStep();
    step({{5, -19, 0.99f, -0.141f, 0.99f, 0.141f, 50, kWall}});
    EXPECT_EQ(sink.played.size(), 3u);
}

TEST_F(Sounds, OfTheWallsHitInAStepTheHardestKnocksAndAtMostFourASecond) {
    // Glancing at 30 degrees on the one, head on on the other.
    step({{2, -19, 0.866025f, -0.5f, 0.866025f, 0.5f, 20, kOtherWall}, {9, -19, 0, -1, 0, 1, 20, kWall}});
    expectPlayed(sink.played, {{SoundEffect::wallHit, 0.8f, panAt(9)}});
    // After a pause, a second of hard fresh hits on one wall and the other by turns.
    sink.played.clear();
    for (int i = 0; i < 8; ++i) quietStep();
    for (int i = 0; i < 30; ++i) step({{5, -19, 0, -1, 0, 1, 20, i % 2 == 0 ? kWall : kOtherWall}});
    EXPECT_EQ(sink.played.size(), 4u);
}

TEST_F(Sounds, FlippersSoundOncePerStrokeOnTheirSide) {
    // Up, up, standing at the top, down, a hit while lowering (up by less than two
    // degrees: no new stroke), down, down, at rest, up again.
    const float turns[] = {30, 30, 0, -30, 0.4f, -30, -0.4f, 0, 30};
    for (float degrees : turns) {
        StepResult result;
        for (FlipperSide side : {FlipperSide::left, FlipperSide::right}) {
            if (degrees != 0.0f) result.strokes.push_back({side, degrees > 2.0f, degrees, degrees == 0.4f});
        }
        sounds.stepped(result, {}, {}, kStep, false);
    }
    const Played leftUp{SoundEffect::flipperUp, 0.7f, panAt(3.1f)};
    const Played rightUp{SoundEffect::flipperUp, 0.7f, panAt(6.9f)};
    expectPlayed(sink.played, {leftUp,
                               rightUp,
                               {SoundEffect::flipperDown, 0.7f, panAt(3.1f)},
                               {SoundEffect::flipperDown, 0.7f, panAt(6.9f)},
                               leftUp,
                               rightUp});
}

TEST_F(Sounds, TheLaunchSoundsByItsPowerWhenTheBallLeavesThePlate) {
    StepResult launched;
    launched.startPosition = {10.5f, 0.261f, -2};
    launched.launches.push_back({25, {10.5f, 0.261f, -1.95f}});
    sounds.stepped(launched, {10.5f, 0.261f, -2.5f}, {0, 0, -25}, kStep, false);
    expectPlayed(sink.played, {{SoundEffect::launch, 0.65f, panAt(10.5f)}});
}

TEST_F(Sounds, RollingFollowsTheBallsWayAndIsSilentAtRestOnThePlateAndAfterTheGame) {
    StepResult rolled;
    rolled.startPosition = {8.25f, 0.261f, -10};
    const Vector3 after = rolled.startPosition - Vector3{0, 0, 0.2f};   // 6 units/s
    sounds.stepped(rolled, after, {}, kStep, false);
    ASSERT_EQ(sink.rolling.size(), 1u);
    // By the square root of the speed, full from 15 units/s.
    EXPECT_NEAR(sink.rolling[0].volume, 0.35f * std::sqrt(6.0f / 15), kTolerance);
    EXPECT_NEAR(sink.rolling[0].pitch, 6.0f / 40, kTolerance);
    EXPECT_NEAR(sink.rolling[0].pan, panAt(8.25f), kTolerance);

    StepResult onPlate = rolled;
    onPlate.segments = {{after, after, kPlate}, {after, after, -1}};
    onPlate.contacts.push_back({kPlate, 0, true, true, after, {0, 0, -1}, 0.0f, 0.5f});
    sounds.stepped(onPlate, after, {}, kStep, false);
    sounds.stepped(rolled, after, {}, kStep, true);
    sounds.stepped(rolled, rolled.startPosition, {}, kStep, false);
    for (std::size_t i = 1; i < sink.rolling.size(); ++i) EXPECT_EQ(sink.rolling[i].volume, 0.0f) << i;
    EXPECT_EQ(sink.rolling.size(), 4u);
}

TEST_F(Sounds, SwitchedOffNothingSoundsAndWhatPlaysStops) {
    sounds.toggle();
    EXPECT_EQ(sink.stops, 1);
    step({{5, -19, 0, -1, 0, 1, 20, kWall}});
    sounds.tilt();
    sounds.targetHit(1, {5, 0, -3});
    EXPECT_TRUE(sink.played.empty());
    // While switched off, not even a rolling update of volume 0 reaches the sink.
    EXPECT_TRUE(sink.rolling.empty());
    sounds.toggle();
    sounds.tilt();
    EXPECT_EQ(sink.played.size(), 1u);
    // Finding both lines together at position 0 also shows that the sounds dropped in between left
    // no line in the log.
    EXPECT_EQ(debug.text().find("Sound off.\nSound on.\n"), 0u) << debug.text();
}

namespace {
class GameSoundRules : public ::testing::Test {
protected:
    void SetUp() override {
        game.addMission(makeTableMission());
        game.setSoundSink(&sink);
    }

    StepResult path(std::initializer_list<Segment> segments) {
        StepResult result;
        result.segments = segments;
        return result;
    }

    ScopedTempDir folder;  // a new top score is saved in the working folder
    DebugCapture debug;
    RecordingSink sink;
    Game game;
};

// Short pieces of the ball's path. Those through the bands carry mesh -1, since passing through is
// enough to set them off; the standup piece ends at a mesh, number 2.
const Segment kBand1{{2, 0.261f, -3.5f}, {2, 0.261f, -3.4f}, -1};
const Segment kBand2{{2, 0.261f, -5.5f}, {2, 0.261f, -5.4f}, -1};
const Segment kBand3{{2, 0.261f, -7.5f}, {2, 0.261f, -7.4f}, -1};
const Segment kStandup{{5, 0.261f, -12.0f}, {5, 0.261f, -12.1f}, 2};
}  // namespace

TEST_F(GameSoundRules, TargetsAndTheMissionSound) {
    // Three bands crossed in a single step still make three sounds. The standup completes the
    // mission, and its own sound comes before the mission's.
    game.applyStep(path({kBand1, kBand2, kBand3}));
    game.applyStep(path({kStandup}));
    expectPlayed(sink.played, {{SoundEffect::target, 0.6f, panAt(2)},
                               {SoundEffect::target, 0.6f, panAt(2)},
                               {SoundEffect::target, 0.6f, panAt(2)},
                               {SoundEffect::target, 0.6f, panAt(5)},
                               {SoundEffect::missionCompleted, 0.9f, 0}});
}

TEST_F(GameSoundRules, ABandSoundsWhenTheBallComesInNotOnEveryStepInside) {
    GameSounds sounds;
    sounds.setSink(&sink);
    // The call of stepped closes the step its targetHit belongs to, so the three rounds are one
    // unbroken stay in the band and sound once. The extra stepped after the loop is a whole step
    // without a hit, after which the band sounds again.
    for (int i = 0; i < 3; ++i) {
        sounds.targetHit(1, {2, 0, -3.5f});
        sounds.stepped({}, {}, {}, kStep, false);
    }
    sounds.stepped({}, {}, {}, kStep, false);
    sounds.targetHit(1, {2, 0, -3.5f});
    EXPECT_EQ(sink.played.size(), 2u);
}

TEST_F(GameSoundRules, EveryLostBallSoundsTheHoleAndTheLastOneEndsTheGame) {
    // The expected pans, about 0.698 at 10.3 and 0.727 at 10.5, differ by far more than the
    // tolerance. The first one thus proves that the sound takes the lost ball's place before the
    // next ball is put on the plate.
    game.holeHit();
    game.holeHit();
    game.holeHit();   // the last ball
    game.holeHit();   // the ball lies in the hole after the game: silence
    // The first ball waits at x 10.3; every later one is put on the plate at 10.5.
    expectPlayed(sink.played, {{SoundEffect::hole, 0.8f, panAt(10.3f)},
                               {SoundEffect::hole, 0.8f, panAt(10.5f)},
                               {SoundEffect::hole, 0.8f, panAt(10.5f)},
                               {SoundEffect::gameOver, 0.9f, 0}});
}

TEST_F(GameSoundRules, ANewTopScoreSoundsOnce) {
    // Scores first, because a score of 0 would not enter the table. The target, hole and game over
    // sounds this makes are cleared before the part under test.
    game.applyStep(path({kStandup}));
    for (int i = 0; i < 3; ++i) game.holeHit();
    sink.played.clear();
    game.insertTopScore();
    game.insertTopScore();
    expectPlayed(sink.played, {{SoundEffect::topScore, 1.0f, 0}});
}

namespace {
template <typename Kind>
MeshSound soundOf(const char* name) {
    // A single triangle will do, as the expected sound depends on the mesh's kind and name, not
    // its shape.
    TriangleList triangles;
    triangles.push_back(std::make_unique<Triangle>(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 0, -1}));
    return meshSoundOf(Kind(std::move(triangles), nullptr, name, 0));
}
}  // namespace

TEST(MeshSounds, KindsAndNamesDecideHowAMeshSounds) {
    EXPECT_EQ(soundOf<BumperMesh>("PopBumperLeft"), MeshSound::popBumper);
    EXPECT_EQ(soundOf<BumperMesh>("LeftSlingshot"), MeshSound::slingshot);
    EXPECT_EQ(soundOf<LauncherMesh>("Plunger"), MeshSound::launcherPlate);
    EXPECT_EQ(soundOf<RampMesh>("Ramp"), MeshSound::silent);
    EXPECT_EQ(soundOf<HoleMesh>("Drain"), MeshSound::silent);
    EXPECT_EQ(soundOf<OrientationMesh>("Board"), MeshSound::wall);
    EXPECT_EQ(soundOf<Mesh>("OuterWall"), MeshSound::wall);
}
