#include "app/AttractShow.h"

#include <memory>
#include <string>

#include "app/FrameLoop.h"
#include "app/ReplayShow.h"
#include "app/StartUp.h"
#include "game/AttractTimer.h"
#include "game/LiveTable.h"
#include "game/ReplayPlayback.h"
#include "game/ReplayShelf.h"
#include "platform/StandardError.h"
#include "view/Camera.h"

namespace {
// The show's own table, playing the replay. While it lives, its table's capture
// takes the lines of the game's debug channel: the show's table hits targets too.
struct Show {
    explicit Show(std::string file) : path(std::move(file)) {}

    std::string path;
    ReplayReader replay;       ///< the replay as read, to begin it again
    TableIdentity identity;
    LiveTable table;
    ReplayPlayback playback;
    Camera playersView = Camera::instance();
};

struct Attract {
    AttractTimer timer;
    std::unique_ptr<Show> show;
    bool refused = false;   ///< a replay could not be shown: the run shows none
};

Attract& attract() {
    static Attract theAttract;
    return theAttract;
}

// Written to standard error itself: the show's table captures the debug channel.
bool begin(Show& show) {
    std::string problem;
    if (!show.playback.begin(show.replay, show.identity, show.table.level(), show.table.game(), problem)) {
        sayReplayRefused(show.path.c_str(), problem);
        return false;
    }
    printStandardError("Replay started: %s\n", show.path.c_str());
    return true;
}

bool setUp(Show& show) {
    std::string problem;
    if (!show.replay.openFile(show.path.c_str(), problem)) {
        sayReplayRefused(show.path.c_str(), problem);
        return false;
    }
    if (!show.table.load(kLevelFile)) return false;
    if (!identifyTable(kLevelFile, show.table.world().heightGrid(), show.identity, problem)) return false;
    Game& game = show.table.game();
    game.keepScoreFilesAsTheyAre();
    game.loadHighScores();   // only read: the HUD shows the player's table
    game.buildFont(Game::instance().fontPixelsPerPoint());
    return begin(show);
}

bool startShow() {
    Attract& on = attract();
    const std::string path = ReplayShelf(kReplayFolder).best({kClassicTable, kExtendedTable});
    if (path.empty() || on.refused) return false;
    auto show = std::make_unique<Show>(path);
    if (!setUp(*show)) {
        on.refused = true;
        return false;
    }
    on.show = std::move(show);
    return true;
}

void stopShow() {
    Attract& on = attract();
    Camera::instance() = on.show->playersView;
    on.show.reset();
}
}  // namespace

bool attractShows(const Input& input, const Game& game) {
    Attract& on = attract();
    const bool keyDown = input.anyKeyDown();
    if (on.show != nullptr) {
        if (!keyDown && game.isOver() && !input.isPaused()) return true;
        stopShow();
        return false;
    }
    return on.timer.frame(game.isOver(), keyDown, input.isPaused()) && startShow();
}

void runAttractFrame(int viewWidth) {
    Show& show = *attract().show;
    if (!show.playback.playFrame() && !(begin(show) && show.playback.playFrame())) {
        stopShow();
        return;
    }
    show.table.step();
    drawReplayFrame(show.playback.frame(), show.table.game(), viewWidth);
}
