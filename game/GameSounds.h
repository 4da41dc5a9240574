#pragma once
// GameSounds: what the player hears of play. It turns the game's events into sounds for
// a sink, panned by where on the table they happen: each step's records (the flipper
// strokes, the launch, the contacts, StepResult), the rules' events (targets, the
// mission, a lost ball, game over, a new top score, the tilt) and the ball's rolling.
// Without a sink, or while switched off, it plays nothing; without a sink it does no
// work at all (the checker's and a replay's games have none).
//
// The mix lives in one table in GameSounds.cpp: for every event the effect it plays
// and its volume at the event's weakest and strongest (a kick's speed, a launch's
// power), with the speeds and the cool-downs that decide whether a contact is heard.

#include <cstdint>
#include <limits>
#include <vector>

#include "math/Vector3.h"
#include "platform/SoundSink.h"
#include "table/StepResult.h"

class Level;
class Mesh;

// How a mesh sounds when the ball meets it.
enum class MeshSound { silent, wall, popBumper, slingshot, launcherPlate };

// Bumpers named after slingshots kick with the slingshot's sound; ramps and holes make
// none of their own, nor does the launcher's plate (the launch sounds instead);
// everything else, the flippers included, is a wall.
MeshSound meshSoundOf(const Mesh& mesh);

// Everything the game's sounds answer, one row each in the mix.
enum class Heard {
    flipperUp, flipperDown, launch, popBumper, slingshot, wallHit,
    target, missionCompleted, ballLost, gameOver, newTopScore, tilt,
};

// What the sounds need to know of the table, by mesh index.
struct SoundTable {
    std::vector<MeshSound> meshSounds;
    float leftFlipperX = 0.0f;   ///< the flippers' pivots, where their sounds come from
    float rightFlipperX = 0.0f;
};

class GameSounds {
public:
    void setSink(SoundSink* soundSink) { sink = soundSink; }
    void bindLevel(const Level& level);
    void bindTable(SoundTable soundTable);

    // Switches all sound off or back on; returns whether it is on now.
    bool toggle();
    bool isOn() const { return on; }

    // After each step of dt seconds, once the rules have run on its path: its strokes,
    // launches and contacts as they sound, and the rolling of the ball from where the
    // step found it to where it is now.
    void stepped(const StepResult& result, const Vector3& ballPosition, const Vector3& ballVelocity, float dt,
                 bool gameOver);

    // The rules' events.
    void targetHit(int number, const Vector3& where);
    void missionCompleted();
    void ballLost(const Vector3& where);
    void gameOver();
    void newTopScore();
    void tilt();

private:
    struct Flipper {
        bool raised = false;   ///< the last stroke went up
    };

    static constexpr std::int64_t kLongAgo = std::numeric_limits<std::int64_t>::min() / 2;   ///< a step before any

    bool isPlaying() const { return sink != nullptr && on; }
    // The event's row of the mix at a strength from 0 (its quietest) to 1 (its loudest).
    void play(Heard event, float strength, float pan);
    void flipperSound(const FlipperStroke& stroke);
    void contactSounds(const StepResult& result, const Vector3& ballVelocity);
    void kickSound(int mesh, float speed);
    bool isHeardKnock(int mesh) const;
    void knock(int mesh);
    void rolling(const StepResult& result, const Vector3& ballPosition, float dt, bool gameOver);
    bool onLauncherPlate() const;

    SoundSink* sink = nullptr;
    bool on = true;
    SoundTable table;
    Flipper left;
    Flipper right;
    std::int64_t stepNumber = 0;
    // By mesh index: the last step that touched it and that it kicked in (bumpers and
    // slingshots), and this step's hardest hit (speed into it) and where it was (x).
    std::vector<std::int64_t> lastContactStep;
    std::vector<std::int64_t> lastKickStep;
    std::vector<float> strongestHit;
    std::vector<float> hitPlace;
    std::vector<int> touchedThisStep;            ///< mesh indices, in the order touched; reused
    std::vector<std::int64_t> lastTargetStep;    ///< by target number
    std::int64_t lastKnockStep = kLongAgo;       ///< of any wall
    bool ballLostThisStep = false;
};
