#include "app/PlayRecording.h"

#include <optional>
#include <string>

#include "app/StartUp.h"
#include "game/ReplayRecorder.h"
#include "game/ReplayShelf.h"
#include "platform/StandardError.h"
#include "view/Camera.h"

namespace {
// The recording of one run of the game on its one table.
struct Recording {
    explicit Recording(const TableIdentity& identity) : recorder(identity) {}

    ReplayRecorder recorder;
    ReplayShelf shelf{kReplayFolder};
    std::string lostGame;          ///< the replay of the game last lost, until its top score is placed
    bool topScoreKept = false;     ///< the lost game's top score (if it made one) is on the shelf
};

std::optional<Recording>& recording() {
    static std::optional<Recording> theRecording;
    return theRecording;
}

// The HUD inserts a lost game's score on the first frame it draws "Game Over" (a
// frame later while the help is shown): the replay follows it onto the shelf then.
void keepTopScoreOfLostGame(Recording& on, const Game& game) {
    if (on.topScoreKept || !game.hasNewTopScore()) return;
    on.topScoreKept = true;
    if (game.isExtended()) {
        on.shelf.keepTopScores(kExtendedTable, game.extendedTopScores(), on.lostGame);
    } else {
        on.shelf.keepTopScores(kClassicTable, game.topScores(), on.lostGame);
    }
}
}  // namespace

void startRecording() {
    TableIdentity identity;
    std::string problem;
    if (!identifyTable(kLevelFile, Game::instance().world().heightGrid(), identity, problem)) {
        printStandardError("Games are not recorded: %s cannot be read again (%s).\n", kLevelFile, problem.c_str());
        return;
    }
    recording().emplace(identity);
}

void recordFrameStart() {
    if (recording()) recording()->recorder.frameStarts(Game::instance());
}

void recordFramePlayed(const HudInput& hud) {
    if (!recording()) return;
    Recording& on = *recording();
    const Game& game = Game::instance();
    const Camera& camera = Camera::instance();
    on.recorder.framePlayed({playerControls().takeFrame(), hud, {camera.yaw(), camera.pitch()}}, game);
    if (on.recorder.gameJustEnded()) {
        on.lostGame = on.recorder.replay(game);
        on.topScoreKept = false;
        on.shelf.keepLast(on.lostGame);
    }
    if (!on.recorder.isRecording() && game.isOver()) keepTopScoreOfLostGame(on, game);
}

// A game nobody played (the game started and closed again) leaves the last one kept.
void keepGameInProgress() {
    if (!recording() || !recording()->recorder.isRecording() || !recording()->recorder.wasPlayed()) return;
    Recording& on = *recording();
    on.shelf.keepLast(on.recorder.replay(Game::instance()));
}
