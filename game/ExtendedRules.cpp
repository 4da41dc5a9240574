#include "game/ExtendedRules.h"

#include <algorithm>

#include "game/GameSounds.h"
#include "game/Mission.h"
#include "game/Player.h"
#include "platform/DebugChannel.h"

namespace {
struct ShotValue {
    std::int32_t points;    ///< before the multiplier
    int soundNumber;        ///< the target sound it plays, by number; 0: its contact sounds already
};

// By shotIndex. The bands keep their classic values. A slingshot is struck often and
// needs no aim; a pop bumper is struck less often; the standup target keeps the
// classic 500; the right flipper's lane and a whole ramp ride, the left flipper's
// shot, are the ones to aim for.
constexpr ShotValue kShotValues[kShotKinds] = {
    {kTableBands[0].points, 1}, {kTableBands[1].points, 2}, {kTableBands[2].points, 3},
    {100, 0}, {30, 0}, {kStandupTargetPoints, 4}, {1000, 5}, {750, 6},
};

// The awards by kind, as their lines and the HUD name them: first the shots, by
// shotIndex, then the rest.
enum AwardKind { kMissionCompleted = kShotKinds, kChainCompleted, kExtraBall, kBallSaved };
static_assert(kBallSaved + 1 == ExtendedRules::kAwardKinds);
constexpr const char* kAwardNames[ExtendedRules::kAwardKinds] = {
    "Band 1",     "Band 2",     "Band 3",           "Pop bumper",      "Slingshot",  "Standup target",
    "Ramp ride",  "Bumper lane", "Mission completed", "Chain completed", "Extra ball", "Ball saved",
};

// A completed mission scores this times its round; a whole chain, the other.
constexpr std::int32_t kMissionReward = 2500;
constexpr std::int32_t kChainReward = 10000;
// Each completed mission adds one to the multiplier, up to this.
constexpr int kMostMultiplier = 5;
// A game gives at most this many extra balls.
constexpr int kMostExtraBalls = 2;
// The HUD shows an award this long (seconds of play).
constexpr float kAwardShownSeconds = 2.0f;
}  // namespace

ExtendedRules::ExtendedRules(Player& playerRecord, GameSounds& gameSounds, const BoundingBox& rampExit)
    : player(playerRecord), sounds(gameSounds), shots(rampExit) {}

void ExtendedRules::bindLevel(const Level& level) {
    shots.bindLevel(level);
    chain.setBumperLane(shots.hasBumperLane());
}

void ExtendedRules::bindTable(std::vector<Feature> byMesh, bool bumperLane) {
    shots.bindFeatures(std::move(byMesh), bumperLane);
    chain.setBumperLane(bumperLane);
}

void ExtendedRules::startGame() {
    chain.restart();
    progress = ExtendedProgress();
    startBall(false);
    announceMission();
}

void ExtendedRules::startBall(bool lastBall) {
    shots.clear();
    saver.newBall();
    // The last ball can still win one more, once a game.
    if (lastBall && progress.tally.extraBalls == 0) progress.extraBallLit = true;
}

void ExtendedRules::advance(float dt, bool launched) {
    saver.advance(dt);
    if (launched) saver.launched();
    progress.lastAwardAge += dt;
}

void ExtendedRules::applyStep(const StepResult& path, int layerBefore) {
    const StepShots& found = shots.find(path, layerBefore);
    for (int kind = 0; kind < kShotKinds; ++kind) {
        for (int n = 0; n < found.count[kind]; ++n) score(static_cast<Shot>(kind), found.where[kind]);
    }
}

void ExtendedRules::score(Shot shot, const Vector3& where) {
    const ShotValue& value = kShotValues[shotIndex(shot)];
    award(shotIndex(shot), value.points * progress.multiplier);
    if (value.soundNumber > 0) sounds.targetHit(value.soundNumber, where);
    if (shot == Shot::rampRide && progress.extraBallLit) collectExtraBall();
    if (chain.count(shot)) completeMission();
}

void ExtendedRules::award(int kind, std::int32_t points) {
    player.addScore(points);
    debugPrintf("Award: %s, %d points\n", kAwardNames[kind], points);
    progress.tally.awards += 1;
    progress.lastAward = kind;
    progress.lastAwardPoints = points;
    progress.lastAwardAge = 0.0f;
}

void ExtendedRules::completeMission() {
    award(kMissionCompleted, kMissionReward * chain.round());
    sounds.missionCompleted();
    progress.tally.missions += 1;
    progress.multiplier = std::min(progress.multiplier + 1, kMostMultiplier);
    if (chain.lightsExtraBall()) lightExtraBall();
    const int round = chain.round();
    if (chain.advance()) award(kChainCompleted, kChainReward * round);
    announceMission();
}

void ExtendedRules::announceMission() const {
    debugPrintf("Mission: %s 0/%d (mission %d, round %d)\n", chain.name(), chain.goal(), chain.number(),
                chain.round());
}

void ExtendedRules::lightExtraBall() {
    if (progress.tally.extraBalls < kMostExtraBalls) progress.extraBallLit = true;
}

void ExtendedRules::collectExtraBall() {
    progress.extraBallLit = false;
    player.addBall();
    progress.tally.extraBalls += 1;
    award(kExtraBall, 0);
    sounds.missionCompleted();
}

bool ExtendedRules::saveLostBall() {
    if (!saver.save()) return false;
    progress.tally.ballSaves += 1;
    award(kBallSaved, 0);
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
    lamps.extraBallLit = progress.extraBallLit;
    lamps.ballSaveOn = saver.isOn();
    lamps.multiplier = progress.multiplier;
    return lamps;
}

ShownAward ExtendedRules::shownAward() const {
    if (progress.lastAward < 0 || progress.lastAwardAge >= kAwardShownSeconds) return {};
    return {kAwardNames[progress.lastAward], progress.lastAwardPoints};
}

ExtendedState ExtendedRules::state() const {
    ExtendedState now;
    copyState(now);
    return now;
}

// Member by member, so that a state copied every frame keeps its room.
void ExtendedRules::copyState(ExtendedState& out) const {
    out.chain = chain.state();
    out.saver = saver.state();
    out.shots = shots.state();
    out.progress = progress;
}

void ExtendedRules::restore(const ExtendedState& state) {
    chain.restore(state.chain);
    saver.restore(state.saver);
    shots.restore(state.shots);
    progress = state.progress;
}
