#pragma once
// LiveTable: a table in play, as a value. A level read from its file and a game bound
// to it, stepped exactly as the game's frame loop steps the one game: the flipper keys
// held for the frame, then Game::update by the fixed step. Everything a step touches
// belongs to the table: its level (the flippers turn its meshes), its game with the
// ball and the world, its height file and its debug capture. So tables play side by
// side on threads of one process, one table per thread (the capture collects the lines
// of the thread that made it). It draws nothing and needs no GL context.
//
// The play checks, the benchmarks and the table checker play through it. For a
// replay: the same level, the same start and the same keys frame by frame give the
// same bits on every build.
//
// The table owns its level, its game and its capture; the game points into the level.

#include <memory>
#include <string>

#include "game/Game.h"
#include "platform/DebugChannel.h"
#include "table/Level.h"
#include "table/StepResult.h"

// The flipper keys held during one frame.
struct FlipperKeys {
    bool left = false;
    bool right = false;
};

class LiveTable {
public:
    static constexpr float kStepSeconds = Game::kStepSeconds;
    static constexpr int kStepsPerSecond = 30;

    LiveTable() = default;
    LiveTable(const LiveTable&) = delete;
    LiveTable& operator=(const LiveTable&) = delete;

    // Reads the level file and sets the table up as the game's start-up does: a game
    // made, the level bound (its height map read from the height file, or cast and
    // written there when that is missing) and the table's mission added; the first
    // ball waits in the launcher lane. Without a height file named, it is "height.txt"
    // in the level's folder. False when the level does not load or lacks a flipper,
    // the orientation mesh or the launcher: debugText() then holds the loader's lines.
    bool load(const std::string& levelFile);
    bool load(const std::string& levelFile, const std::string& heightFile);

    // Everything back as load() left it: both flippers and the launcher bit for bit at
    // rest, and a game made afresh, bound (with the height map the last game read: no
    // file is read again) and given the mission.
    void restart();

    // One frame of play: the keys held, then the game's update. Returns the step's
    // record, good until the next step.
    const StepResult& step(const FlipperKeys& keys = {});

    Game& game() { return *theGame; }
    const Game& game() const { return *theGame; }
    World& world() { return theGame->world(); }
    const World& world() const { return theGame->world(); }
    const Ball& ball() const { return theGame->world().ball(); }
    const Level& level() const { return theLevel; }
    const std::string& heightFile() const { return heightPath; }

    // What the table wrote on the debug channel during the last step (or the load).
    const std::string& debugText() const { return debug.text(); }

private:
    DebugCapture debug;
    Level theLevel;
    std::string heightPath;
    std::unique_ptr<Game> theGame;
};
