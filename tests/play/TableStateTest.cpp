// A table's state, taken in the middle of play and put into a freshly set-up table,
// plays on bit for bit as the table it was taken from: every piece of path and every
// state hash alike. A part of the state left out of TableState shows here as the first
// step at which the two tables part.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "game/ReplayCoding.h"
#include "game/StateHash.h"
#include "game/TableState.h"
#include "input/GameControls.h"
#include "play/PlayTable.h"

namespace {
constexpr int kFramesBeforeTheSnapshot = 45 * PlayTable::kStepsPerSecond;
constexpr int kFramesCompared = 90 * PlayTable::kStepsPerSecond;

struct Step {
    std::uint64_t path;    ///< FNV-1a of the step's segments, their bits
    std::uint64_t state;   ///< the state hash after the step
};

std::uint64_t pathHash(const StepResult& result) {
    std::string bytes;
    for (const Segment& s : result.segments) {
        for (const float v : {s.from.x, s.from.y, s.from.z, s.to.x, s.to.y, s.to.z}) {
            replay_coding::putU32(bytes, std::bit_cast<std::uint32_t>(v));
        }
        replay_coding::putU32(bytes, static_cast<std::uint32_t>(s.meshIndex));
    }
    return replay_coding::fnv1a(bytes);
}

// A player who flips when the ball comes down on a flipper's side, launches whatever
// rests on the plate with a power that varies, and nudges now and then: the ball goes
// everywhere, the flippers turn, the launcher arms, the game is lost and begins again
// (the table begins a classic one; the extended player starts an extended one again).
const StepResult& play(PlayTable& table, int frame, bool extended) {
    Game& game = table.game();
    if (extended && !game.isExtended()) game.newExtendedGame();
    const Vector3& ball = table.ball().position();
    if (frame % 211 < 3) game.nudge(frame % 2 == 0 ? kNudgeRight : kNudgeLeft);
    if (table.isOnLauncher() && frame % 37 == 0) game.launch(static_cast<float>(20 + frame % 29));
    const bool low = ball.z > -4.0f;
    return table.step(low && ball.x < 5.5f, low && ball.x >= 5.5f);
}

std::vector<Step> playOn(PlayTable& table, int firstFrame, bool extended) {
    std::vector<Step> steps;
    TableState state;
    for (int frame = firstFrame; frame < firstFrame + kFramesCompared; ++frame) {
        const std::uint64_t path = pathHash(play(table, frame, extended));
        steps.push_back({path, stateHash(table.game())});
    }
    return steps;
}
}  // namespace

class TableStateOfAGame : public ::testing::TestWithParam<bool> {};

TEST_P(TableStateOfAGame, PutIntoAFreshTableItPlaysOnBitForBitAsTheTableItWasTakenFrom) {
    const bool extended = GetParam();
    TableState snapshot;
    std::vector<Step> original;
    {
        PlayTable table;
        for (int frame = 0; frame < kFramesBeforeTheSnapshot; ++frame) play(table, frame, extended);
        captureTable(table.game(), snapshot);
        original = playOn(table, kFramesBeforeTheSnapshot, extended);
    }
    PlayTable fresh;
    TableState untouched;
    captureTable(fresh.game(), untouched);
    // The snapshot is worth comparing: play has moved a flipper's triangles and scored.
    ASSERT_NE(snapshot.rightFlipper.corners, untouched.rightFlipper.corners);
    ASSERT_NE(snapshot.rules.score, 0);
    ASSERT_EQ(snapshot.rules.extendedGame, extended);
    ASSERT_TRUE(restoreTable(snapshot, fresh.level(), fresh.game()));
    const std::vector<Step> restored = playOn(fresh, kFramesBeforeTheSnapshot, extended);
    for (std::size_t i = 0; i < original.size(); ++i) {
        ASSERT_EQ(restored[i].path, original[i].path) << "the paths part at step " << i;
        ASSERT_EQ(restored[i].state, original[i].state) << "the states part at step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(ClassicAndExtended, TableStateOfAGame, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& game) { return game.param ? "Extended" : "Classic"; });

TEST(TableState, IsRefusedByATableWhoseFlippersOrMissionsItDoesNotFit) {
    PlayTable table;
    TableState state;
    captureTable(table.game(), state);
    const std::uint64_t before = stateHash(table.game());
    TableState otherFlipper = state;
    otherFlipper.rightFlipper.corners.pop_back();
    TableState otherMissions = state;
    otherMissions.rules.targetHits.push_back(0);
    EXPECT_FALSE(restoreTable(otherFlipper, table.level(), table.game()));
    EXPECT_FALSE(restoreTable(otherMissions, table.level(), table.game()));
    EXPECT_EQ(stateHash(table.game()), before);
}
