#pragma once
// ExtendedRules: the extended game's rules, played on the classic game's table and
// ball. Every feature scores, times a multiplier; the missions run in a chain (see
// MissionChain), and each one completed raises the multiplier and scores a reward;
// a ball lost just after its launch is given back once (BallSaver); an extra ball is
// lit by the pop bumpers' mission of each round, and on the last ball when the game
// has given none, and a whole ramp ride collects it. Each award writes "Award: WHAT, N points"
// and each mission that starts "Mission: ..." on the debug channel.
// The player's record and the sounds are the game's; the rules change them. All their
// state moves with the game's steps, never with the wall clock.

#include <cstdint>

#include "game/BallSaver.h"
#include "game/ExtendedLamps.h"
#include "game/MissionChain.h"
#include "game/TableShots.h"

class GameSounds;
class Level;
class Player;

// What an extended game has given so far (the table checker counts them).
struct ExtendedTally {
    int awards = 0;      ///< "Award: " lines
    int missions = 0;    ///< missions completed
    int ballSaves = 0;
    int extraBalls = 0;
};

// The last award, for the HUD to show for a moment.
struct ShownAward {
    const char* what = nullptr;   ///< nullptr: nothing to show
    std::int32_t points = 0;
};

// What the rules keep besides the chain, the saver and the shots.
struct ExtendedProgress {
    int multiplier = 1;
    bool extraBallLit = false;
    int lastAward = -1;          ///< the last award's kind (see ExtendedRules.cpp); -1: none yet
    std::int32_t lastAwardPoints = 0;
    float lastAwardAge = 0.0f;   ///< seconds since the last award
    ExtendedTally tally;
};

// Everything of the rules that a step changes, to be kept and put back (replays).
struct ExtendedState {
    MissionChain::State chain;
    BallSaver::State saver;
    TableShots::State shots;
    ExtendedProgress progress;
};

class ExtendedRules {
public:
    // The kinds of award (ExtendedProgress::lastAward): one per shot, then a mission
    // completed, the chain completed, an extra ball and a ball saved.
    static constexpr int kAwardKinds = kShotKinds + 4;

    ExtendedRules(Player& player, GameSounds& sounds, const BoundingBox& rampExit);

    void bindLevel(const Level& level);
    // The same from a list of what each mesh is, and whether there is a bumper lane (tests).
    void bindTable(std::vector<Feature> byMesh, bool bumperLane);

    // A new extended game, its first ball on the plate; writes the first mission's line.
    void startGame();
    // A new ball on the plate after one was lost; lastBall: it is the game's last.
    void startBall(bool lastBall);
    // After each step: dt seconds of play went by; launched: the launcher fired.
    void advance(float dt, bool launched);
    // The rules on one step's path; layerBefore is the ball's layer at its start.
    void applyStep(const StepResult& path, int layerBefore);
    // A ball fell into the hole: true when the ball saver gives it back.
    bool saveLostBall();
    // The table tilted: the ball saver goes out.
    void tilted() { saver.cancel(); }

    ExtendedLamps lamps() const;
    const char* missionName() const { return chain.name(); }
    // The last award while it is shown (a couple of seconds), otherwise nothing.
    ShownAward shownAward() const;
    const ExtendedTally& tally() const { return progress.tally; }

    ExtendedState state() const;
    // The same into a state that keeps its room (no allocation once it held one).
    void copyState(ExtendedState& out) const;
    void restore(const ExtendedState& state);

private:
    void score(Shot shot, const Vector3& where);
    void award(int kind, std::int32_t points);
    void completeMission();
    void announceMission() const;
    void lightExtraBall();
    void collectExtraBall();

    Player& player;
    GameSounds& sounds;
    TableShots shots;
    MissionChain chain;
    BallSaver saver;
    ExtendedProgress progress;
};
