// The state hash of a fixed scripted game: the checker's small clean table played for
// three minutes through a LiveTable, with seeded flipper presses, nudges and launches,
// and on through lost balls and a new game. The hash at the end is recorded here: any
// change in what the physics or the rules compute shows as this one failing line (and
// then, if the change was meant, the new value goes here with the reason).

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "game/LiveTable.h"
#include "game/StateHash.h"
#include "support/TempDir.h"
#include "tools/CheckFixtures.h"

namespace {

constexpr int kFrames = 180 * LiveTable::kStepsPerSecond;
constexpr std::uint32_t kSeed = 2024;
constexpr unsigned kToggleChance = 12;  // percent per frame that a flipper key changes
constexpr unsigned kNudgeChance = 1;    // percent per frame
constexpr float kStillSpeed = 0.01f;    // units/s: a ball this slow on the plate is launched
constexpr float kAboveTheFlippersZ = -3.2f;
constexpr float kLaneWallX = 9.9f;
constexpr float kMiddleX = 5.0f;

struct Played {
    std::uint64_t hash = 0;
    int launches = 0, holes = 0, strikes = 0, games = 1;
};

Played playTheScript() {
    const ScopedTempDir folder;
    folder.write("table.txt", fixtureTableText(FixtureFault::none));
    LiveTable table;
    EXPECT_TRUE(table.load((folder.path() / "table.txt").string())) << table.debugText();
    std::mt19937 random(kSeed);
    FlipperKeys keys;
    Played played;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (random() % 100 < kToggleChance) keys.left = !keys.left;
        if (random() % 100 < kToggleChance) keys.right = !keys.right;
        // Above the flippers the player flips on the ball's side.
        const Vector3& ball = table.ball().position();
        if (ball.z > kAboveTheFlippersZ && ball.x < kLaneWallX) {
            keys.left = ball.x < kMiddleX;
            keys.right = !keys.left;
        }
        if (random() % 100 < kNudgeChance) table.game().nudge({random() % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f});
        const StepResult& step = table.step(keys);
        played.launches += static_cast<int>(step.launches.size());
        played.holes += static_cast<int>(step.holes.size());
        for (const FlipperStroke& stroke : step.strokes) played.strikes += stroke.metBall ? 1 : 0;
        const bool onPlate = !step.contacts.empty() && step.contacts.back().meshIndex == table.level().launcher->index();
        if (onPlate && length(table.ball().velocity()) < kStillSpeed) {
            table.game().launch(20.0f + static_cast<float>(random() % 300) / 10.0f);
        }
        if (table.game().isOver()) {
            table.game().newGame();
            ++played.games;
        }
    }
    played.hash = stateHash(table.game());
    return played;
}

TEST(StateHash, AFixedScriptedGameEndsInTheRecordedState) {
    const Played played = playTheScript();
    // The script plays what the hash is to hold to: launches, strikes, lost balls, new games.
    EXPECT_GT(played.launches, 10);
    EXPECT_GT(played.strikes, 10);
    EXPECT_GT(played.holes, 3);
    EXPECT_GT(played.games, 1);
    RecordProperty("hash", std::to_string(played.hash));
    RecordProperty("launches", played.launches);
    RecordProperty("strikes", played.strikes);
    RecordProperty("holes", played.holes);
    RecordProperty("games", played.games);
    // Since the hash covers the whole table's state a replay starts from (where the
    // flippers' triangles stand, the extended rules' own state), with the same game.
    EXPECT_EQ(played.hash, 0xfb7e49e931e1551full) << std::hex << played.hash;
}

}  // namespace
