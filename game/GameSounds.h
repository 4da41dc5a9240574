#pragma once
// GameSounds: what the player hears of play. It learns of events from what the game
// computes anyway (the step's path and the meshes it touched, the flipper angles, the
// launcher, the rules) and turns them into sounds for a sink, panned by where on the
// table they happen. Without a sink, or while switched off, it plays nothing.

#include <cstdint>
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

// What the sounds need to know of the table, by mesh index.
struct SoundTable {
    std::vector<MeshSound> meshSounds;
    float leftFlipperX = 0.0f;   ///< the flippers' pivots, where their sounds come from
    float rightFlipperX = 0.0f;
};

// What the sounds read of the table at one moment: before and after a step.
struct TableMoment {
    Vector3 ballPosition;
    Vector3 ballVelocity;
    float leftAngle = 0.0f;     ///< degrees from rest
    float rightAngle = 0.0f;
    bool launchArmed = false;   ///< the launcher waits to fire at the next contact
    float launchPower = 0.0f;
};

class GameSounds {
public:
    void setSink(SoundSink* soundSink) { sink = soundSink; }
    void bindLevel(const Level& level);
    void bindTable(SoundTable soundTable);

    // Switches all sound off or back on; returns whether it is on now.
    bool toggle();
    bool isOn() const { return on; }

    // After each physics step, once the rules have run on its path.
    void stepped(const TableMoment& before, const TableMoment& after, const StepResult& result, float dt,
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

    bool isPlaying() const { return sink != nullptr && on; }
    void play(SoundEffect effect, float volume, float pan);
    void flipperSounds(Flipper& flipper, float before, float after, float x);
    void contactSounds(const StepResult& result, const TableMoment& before, const TableMoment& after);
    void meshSound(int mesh, float speed);
    void rolling(const TableMoment& before, const TableMoment& after, float dt, bool gameOver);
    bool onLauncherPlate() const;

    SoundSink* sink = nullptr;
    bool on = true;
    SoundTable table;
    Flipper left;
    Flipper right;
    std::int64_t stepNumber = 0;
    // By mesh index: the last step that touched it and that it sounded in, and this
    // step's hardest hit (speed into it) and where it was (x).
    std::vector<std::int64_t> lastContactStep;
    std::vector<std::int64_t> lastSoundStep;
    std::vector<float> strongestHit;
    std::vector<float> hitPlace;
    std::vector<int> touchedThisStep;            ///< mesh indices, in the order touched; reused
    std::vector<std::int64_t> lastTargetStep;    ///< by target number
    bool ballLostThisStep = false;
};
