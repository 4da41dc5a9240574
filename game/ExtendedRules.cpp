#include "game/ExtendedRules.h"

#include <algorithm>

#include "game/GameSounds.h"
#include "game/Mission.h"
#include "game/Player.h"
#include "platform/DebugChannel.h"

namespace {
struct ShotValue {
    const char* name;       ///< in the award's line and on the HUD
    std::int32_t points;    ///< before the multiplier
    int soundNumber;        ///< the target sound it plays, by number; 0: its contact sounds already
};

// By shotIndex. The bands keep their classic values. A slingshot is struck often and
// needs no aim; a pop bumper is struck less often; the standup target keeps the
// classic 500; a whole ramp ride is the left flipper's shot and the hardest one.
constexpr ShotValue kShotValues[kShotKinds] = {
    {"Band 1", kTableBands[0].points, 1},
    {"Band 2", kTableBands[1].points, 2},
    {"Band 3", kTableBands[2].points, 3},
    {"Pop bumper", 100, 0},
    {"Slingshot", 30, 0},
    {"Standup target", kStandupTargetPoints, 4},
    {"Ramp ride", 1000, 5},
    {"Right shot", 750, 6},
};

// A completed mission scores this times its round; a whole chain, the other.
constexpr std::int32_t kMissionReward = 2500;
constexpr std::int32_t kChainReward = 10000;
// Each completed mission adds one to the multiplier, up to this.
constexpr int kMostMultiplier = 5;
// The mission of each round whose completion lights the extra ball.
constexpr int kExtraBallMission = 3;
// A game gives at most this many extra balls.
constexpr int kMostExtraBalls = 2;
// The HUD shows an award this long (seconds of play).
constexpr float kAwardShownSeconds = 2.0f;
}  // namespace

ExtendedRules::ExtendedRules(Player& playerRecord, GameSounds& gameSounds, const BoundingBox& rampExit)
    : player(playerRecord), sounds(gameSounds), shots(rampExit) {}

void ExtendedRules::startGame() {
    chain.restart();
    multiplier = 1;
    extraBallLit = false;
    lastAward = ShownAward();
    given = ExtendedTally();
    startBall(false);
    announceMission();
}

void ExtendedRules::startBall(bool lastBall) {
    shots.clear();
    saver.newBall();
    // The last ball can still win one more, once a game.
    if (lastBall && given.extraBalls == 0) extraBallLit = true;
}

void ExtendedRules::advance(float dt, bool launched) {
    saver.advance(dt);
    if (launched) saver.launched();
    lastAwardAge += dt;
}

void ExtendedRules::applyStep(const StepResult& path, int layerBefore) {
    const StepShots& found = shots.find(path, layerBefore);
    for (int kind = 0; kind < kShotKinds; ++kind) {
        for (int n = 0; n < found.count[kind]; ++n) score(static_cast<Shot>(kind), found.where[kind]);
    }
}

void ExtendedRules::score(Shot shot, const Vector3& where) {
    const ShotValue& value = kShotValues[shotIndex(shot)];
    award(value.name, value.points * multiplier);
    if (value.soundNumber > 0) sounds.targetHit(value.soundNumber, where);
    if (shot == Shot::rampRide && extraBallLit) collectExtraBall();
    if (chain.count(shot)) completeMission();
}

void ExtendedRules::award(const char* what, std::int32_t points) {
    player.addScore(points);
    debugPrintf("Award: %s, %d points\n", what, points);
    given.awards += 1;
    lastAward = {what, points};
    lastAwardAge = 0.0f;
}

void ExtendedRules::completeMission() {
    award("Mission completed", kMissionReward * chain.round());
    sounds.missionCompleted();
    given.missions += 1;
    multiplier = std::min(multiplier + 1, kMostMultiplier);
    if (chain.number() == kExtraBallMission) lightExtraBall();
    const int round = chain.round();
    if (chain.advance()) award("Chain completed", kChainReward * round);
    announceMission();
}

void ExtendedRules::announceMission() const {
    debugPrintf("Mission: %s 0/%d (mission %d, round %d)\n", chain.name(), chain.goal(), chain.number(),
                chain.round());
}

void ExtendedRules::lightExtraBall() {
    if (given.extraBalls < kMostExtraBalls) extraBallLit = true;
}

void ExtendedRules::collectExtraBall() {
    extraBallLit = false;
    player.addBall();
    given.extraBalls += 1;
    award("Extra ball", 0);
    sounds.missionCompleted();
}

bool ExtendedRules::saveLostBall() {
    if (!saver.save()) return false;
    given.ballSaves += 1;
    award("Ball saved", 0);
    shots.clear();
    return true;
}

ExtendedLamps ExtendedRules::lamps() const {
    ExtendedLamps lamps;
    lamps.playing = true;
    lamps.mission = chain.number();
    lamps.round = chain.round();
    lamps.progress = chain.progress();
    lamps.goal = chain.goal();
    for (int kind = 0; kind < kShotKinds; ++kind) lamps.shotLit[kind] = chain.wants(static_cast<Shot>(kind));
    lamps.extraBallLit = extraBallLit;
    lamps.ballSaveOn = saver.isOn();
    lamps.multiplier = multiplier;
    return lamps;
}

ShownAward ExtendedRules::shownAward() const {
    return lastAwardAge < kAwardShownSeconds ? lastAward : ShownAward();
}
