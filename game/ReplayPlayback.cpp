/*
 * Drives a game from a recorded replay. begin() takes over the reader, matches the table, restores
 * the snapshot and rewinds; only after it succeeds may playFrame() or stateHashNow() be called,
 * since both go through the stored game pointer. That pointer is not owned, so the game must
 * outlive the playback.
 */
#include "game/ReplayPlayback.h"

#include "game/StateHash.h"
#include "game/TableState.h"
#include "input/GameControls.h"

void playControls(const ReplayControls& recorded, Game& game) {
    if (recorded.leftFlipper) game.pressLeftFlipper();
    if (recorded.rightFlipper) game.pressRightFlipper();
    if (recorded.nudgeRight) game.nudge(kNudgeRight);
    if (recorded.nudgeLeft) game.nudge(kNudgeLeft);
    if (recorded.newGame) game.newGame();
    if (recorded.newExtendedGame) game.newExtendedGame();
    if (recorded.launched) game.launch(recorded.launchPower);
    if (recorded.tiltBegan) game.tiltBegan();
}

bool ReplayPlayback::begin(ReplayReader replay, const TableIdentity& table, const Level& onLevel, Game& onGame,
                           std::string& problem) {
    reader = std::move(replay);
    // Compared before restoreTable() runs, so a replay of another table leaves the game untouched.
    if (!(reader.start().table == table)) {
        problem = "it was played on another table (its level file or height grid differ)";
        return false;
    }
    if (!restoreTable(reader.start().snapshot, onLevel, onGame)) {
        problem = "its table's state does not fit this table";
        return false;
    }
    reader.rewind();
    game = &onGame;
    played = 0;
    return true;
}

bool ReplayPlayback::playFrame() {
    // At the end next() does not write to current, so frame() keeps showing the last frame played.
    if (!reader.next(current)) return false;
    playControls(current.controls, *game);
    ++played;
    return true;
}

std::uint64_t ReplayPlayback::stateHashNow() const { return stateHash(*game); }
