#pragma once
// Game: the game in progress. It owns the ball and the world, the HUD font, the
// missions with their targets, the top-score table and the three layer-switch boxes,
// and applies the rules to the path of every physics step.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/GameSounds.h"
#include "game/Mission.h"
#include "game/Player.h"
#include "hud/BitmapFont.h"
#include "math/BoundingBox.h"
#include "physics/Ball.h"
#include "physics/StepResult.h"
#include "physics/World.h"
#include "table/Level.h"

// What the HUD shows of the player's input.
struct HudInput {
    bool helpShown = false;
    bool tilted = false;
    bool launcherCharging = false;
    float launcherCharge = 0.0f;  ///< seconds held, at most 1
    bool tiltWarning = false;     ///< the next few nudges tilt the game
};

class Game {
public:
    // What the steps change of the rules: enough to play on exactly from there. (The
    // top-score insertion is the HUD's, drawn or not, and no part of it.)
    struct RulesState {
        std::int32_t score = 0;
        std::int32_t ballsLeft = 0;
        bool over = false;
        int currentMission = -1;        ///< its place in missions(); -1: none
        std::vector<int> targetHits;    ///< every mission's targets, in order
    };

    // The one game of the program, made on first use; it installs itself as the
    // hole's handler. Needs no GL context.
    static Game& instance();

    // A game of its own (tests); it does not install the hole handler.
    Game();

    // One step: the physics step, then the rules on its path.
    void update(float dt);
    // The rules on one step's path: layer boxes, targets, points, mission completion.
    void applyStep(const StepResult& result);
    // The HUD, then the world (the ball only while the game is not over).
    void draw();
    // The HUD with the player's current input state.
    void drawHud();
    // The HUD with a given input state.
    void drawHud(const HudInput& input);
    // "Paused" in the middle of the view, over the table.
    void drawPauseBanner();

    // A ball fell into the hole (runs inside the physics step).
    void holeHit();
    void newGame();

    void pressLeftFlipper() { theWorld->pressLeft(); }
    void pressRightFlipper() { theWorld->pressRight(); }
    void nudge(const Vector3& impulse) { theWorld->addImpulse(impulse); }
    void launch(float power) { theWorld->fireLauncher(power); }
    void bindLevel(const Level& level);
    void buildFont();
    // Appends the mission and makes it current.
    void addMission(std::unique_ptr<Mission> mission);

    bool isOver() const { return over; }

    void copyRules(RulesState& out) const;
    // The rules as they were; false, changing nothing, when the missions or their
    // targets are not as many as the state's.
    bool restoreRules(const RulesState& state);

    // Where the game's sounds go (not owned); none: the game is silent.
    void setSoundSink(SoundSink* sink) { sounds.setSink(sink); }
    // The sound key: all sound off, or back on, for the rest of the run.
    void toggleSound() { sounds.toggle(); }
    // The nudging went too far: the table has just tilted.
    void tiltBegan() { sounds.tilt(); }

    // "hiscores.txt": three decimal lines, best first. A file there that cannot be
    // read is left as it is: the game plays with zeros and never saves over it.
    void loadHighScores();
    void saveHighScores() const;
    // At game over, places the score in the table (strictly greater than an entry)
    // and saves the table when it entered.
    void insertTopScore();

    const Player& player() const { return thePlayer; }
    World& world() { return *theWorld; }
    const World& world() const { return *theWorld; }
    const std::array<std::int32_t, 3>& topScores() const { return scores; }
    bool hasNewTopScore() const { return newTopScore; }
    Mission* currentMission() const { return current; }
    const std::vector<std::unique_ptr<Mission>>& missions() const { return allMissions; }

private:
    void switchLayers(const StepResult& result);
    void scoreTargets(const StepResult& result);
    void putNewBall();
    TableMoment tableMoment() const;
    void drawStateLine(bool helpShown);

    std::vector<std::unique_ptr<Mission>> allMissions;
    Mission* current = nullptr;
    Player thePlayer;
    std::unique_ptr<Ball> theBall;
    std::unique_ptr<World> theWorld;
    const LauncherMesh* launcher = nullptr;   ///< the bound level's
    GameSounds sounds;
    BitmapFont font;
    bool over = false;
    std::array<std::int32_t, 3> scores = {0, 0, 0};
    bool newTopScore = false;
    bool scoresFileKept = false;   ///< the score file could not be read: never written
    BoundingBox layer1Box{{2.96f, 0, -10.23f}, {4.1f, 1, -9.05f}};
    BoundingBox layer0BoxA{{2.96f, 0, -9.05f}, {5.14f, 1, -7.96f}};
    BoundingBox layer0BoxB{{1.29f, 0, -4.63f}, {2.05f, 1, -3.8f}};
};
