#pragma once
// Game: the game in progress. It owns the ball and the world, the HUD font, the
// missions with their targets, the top-score tables and the three layer-switch boxes,
// and applies the rules to the path of every physics step: the classic game's, or the
// extended game's (ExtendedRules), whichever was started last. Its members live in
// Game.cpp, the drawing and the font's (draw, buildFont) in GameDraw.cpp, and the
// HUD's (drawHud, the pause banner) in hud/Hud.cpp, filed with the HUD's font: so the
// game and the HUD include each other. Only the window's library builds the drawing
// files; a program with no window never calls them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ExtendedRules.h"
#include "game/GameSounds.h"
#include "game/Mission.h"
#include "game/Player.h"
#include "game/TableLamps.h"
#include "game/TopScoreFile.h"
#include "hud/BitmapFont.h"
#include "math/BoundingBox.h"
#include "physics/Ball.h"
#include "physics/World.h"
#include "table/Level.h"
#include "table/StepResult.h"
#include "table/TableFrame.h"

// What the HUD shows that the game does not hold: the player's input and the view.
// The frame loop takes it from the input and the display (app/FrameLoop.cpp).
struct HudInput {
    bool helpShown = false;
    bool tilted = false;
    bool launcherCharging = false;
    float launcherCharge = 0.0f;  ///< seconds held, at most 1
    bool tiltWarning = false;     ///< the next few nudges tilt the game
    int viewWidth = 800;          ///< pixels across the view, which the right-hand lines keep inside
    bool replay = false;          ///< a recorded game plays: "REPLAY" shows
};

class Game {
public:
    // One fixed game step, 1/30 s in single precision: every frame advances the game by
    // exactly this, whatever time really passed.
    static constexpr float kStepSeconds = 0.0333333351f;

    // What the steps change of the rules: enough to play on exactly from there. (The
    // top-score insertion is the HUD's, drawn or not, and no part of it.)
    struct RulesState {
        std::int32_t score = 0;
        std::int32_t ballsLeft = 0;
        bool over = false;
        int currentMission = -1;        ///< its place in missions(); -1: none
        std::vector<int> targetHits;    ///< every mission's targets, in order
        bool extendedGame = false;      ///< the game started last is an extended one
        ExtendedState extended;
    };

    // The one game of the program, made on first use. Needs no GL context.
    static Game& instance();

    // A game of its own; its world tells it of the hole (holeHit), as the one game's does.
    Game();

    // One step: the physics step, then the rules on its path, then the sounds. Returns
    // the step's record, good until the next update.
    const StepResult& update(float dt);
    // The rules on one step's path: layer boxes, targets, points, mission completion.
    // The targets it scores are recorded in the result.
    void applyStep(StepResult& result);
    // The same on a path made for the purpose (tests), whose records nobody reads.
    void applyStep(StepResult&& result) { applyStep(result); }
    // The HUD, then the world (the ball only while the game is not over), then the
    // lamps lit.
    void draw(const HudInput& input);
    // The HUD (in hud/Hud.cpp, with the pause banner).
    void drawHud(const HudInput& input);
    // "Paused" in the middle of a view `viewWidth` pixels wide, over the table.
    void drawPauseBanner(int viewWidth);

    // A ball fell into the hole (runs inside the physics step).
    void holeHit();
    // A new classic game.
    void newGame();
    // A new extended game: the classic game's table, ball and balls, the extended rules.
    void newExtendedGame();

    void pressLeftFlipper() { theWorld->pressLeft(); }
    void pressRightFlipper() { theWorld->pressRight(); }
    void nudge(const Vector3& impulse) { theWorld->addImpulse(impulse); }
    void launch(float power) { theWorld->fireLauncher(power); }
    // Binds the level to the world; the height map is read from (or cast and written
    // to) the height file.
    void bindLevel(const Level& level, const std::string& heightFile);
    // The same with the height map of a game bound to this level before (no file is read).
    void bindLevel(const Level& level, const Game& boundBefore);
    // The HUD's glyphs at 16 pixels a line times the window's pixels per point (32 on
    // an output scaled by two), so the text keeps its size on the screen.
    void buildFont(int pixelsPerPoint = 1);
    int fontPixelsPerPoint() const { return fontScale; }
    // Appends the mission and makes it current.
    void addMission(std::unique_ptr<Mission> mission);

    bool isOver() const { return over; }

    void copyRules(RulesState& out) const;
    // The rules as they were; false, changing nothing, when the missions or their
    // targets are not as many as the state's, or its shots are of another level.
    bool restoreRules(const RulesState& state);

    // Where the game's sounds go (not owned); none: the game is silent.
    void setSoundSink(SoundSink* sink) { sounds.setSink(sink); }
    // The sound key: all sound off, or back on, for the rest of the run.
    void toggleSound() { sounds.toggle(); }
    // The nudging went too far: the table has just tilted.
    void tiltBegan();

    // "hiscores.txt" for the classic game, "hiscores-extended.txt" for the extended
    // one: three decimal lines each, best first (see TopScoreFile). A save merges this
    // game's new entries into what other games saved meanwhile.
    void loadHighScores();
    void saveHighScores();
    // At game over, places the score in the table of the game that ended (strictly
    // greater than an entry) as its file holds it by now, and saves that table when
    // it entered.
    void insertTopScore();
    // A replay plays in the window: the score files are never written, whatever the
    // replayed game scores.
    void keepScoreFilesAsTheyAre() {
        classicScores.keepFileAsItIs();
        extendedScores.keepFileAsItIs();
    }

    const Player& player() const { return thePlayer; }
    World& world() { return *theWorld; }
    const World& world() const { return *theWorld; }
    const std::array<std::int32_t, 3>& topScores() const { return classicScores.scores(); }
    const std::array<std::int32_t, 3>& extendedTopScores() const { return extendedScores.scores(); }
    bool hasNewTopScore() const { return newTopScore; }
    bool isExtended() const { return extendedGame; }
    const ExtendedRules& extendedRules() const { return extended; }
    ExtendedRules& extendedRules() { return extended; }
    // What the lamps show of an extended game; nothing lit in a classic game or at its end.
    ExtendedLamps extendedLamps() const { return extendedGame && !over ? extended.lamps() : ExtendedLamps(); }
    Mission* currentMission() const { return current; }
    const std::vector<std::unique_ptr<Mission>>& missions() const { return allMissions; }
    const TableLamps& lamps() const { return tableLamps; }

private:
    // Everything binding does besides the world's.
    void bindRules(const Level& level);
    void switchLayers(const StepResult& result);
    void scoreTargets(StepResult& result);
    void putNewBall();
    void drawStateLine(const HudInput& input);
    void drawExtendedLines(bool helpShown);
    void drawExtendedState();

    std::vector<std::unique_ptr<Mission>> allMissions;
    Mission* current = nullptr;
    Player thePlayer;
    std::unique_ptr<Ball> theBall;
    std::unique_ptr<World> theWorld;
    GameSounds sounds;
    TableLamps tableLamps;
    BitmapFont font;
    int fontScale = 0;   ///< the pixels per point the font was built for; 0 before it was
    bool over = false;
    TopScoreFile classicScores{"hiscores.txt"};
    TopScoreFile extendedScores{"hiscores-extended.txt"};
    bool newTopScore = false;
    BoundingBox layer1Box = table_frame::kRampLayerBox;
    BoundingBox layer0BoxA = table_frame::kFloorLayerBoxBelowRamp;
    BoundingBox layer0BoxB = table_frame::kFloorLayerBoxRampExit;
    bool extendedGame = false;   ///< the game started last is an extended one
    ExtendedRules extended{thePlayer, sounds, layer0BoxB};
};
