/*
 * Splits the run of played frames into games and codes the current one through its writer.
 * frameStarts() must come before framePlayed(), because only the latter learns whether the frame
 * begins a game, and by then the calls have already changed the table.
 */
#include "game/ReplayRecorder.h"

#include "game/StateHash.h"

void ReplayRecorder::frameStarts(const Game& game) { captureTable(game, frameStart); }

void ReplayRecorder::framePlayed(const ReplayFrame& frame, const Game& game) {
    justEnded = false;
    if (firstFrame || frame.controls.newGame || frame.controls.newExtendedGame) {
        firstFrame = false;
        gameStart = {identity, frameStart};
        writer = ReplayWriter();
        recording = true;
        played = false;
    }
    if (!recording) return;
    writer.add(frame);
    const ReplayControls& calls = frame.controls;
    played = played || calls.leftFlipper || calls.rightFlipper || calls.nudgeRight || calls.nudgeLeft ||
             calls.launched || calls.newGame || calls.newExtendedGame;
    // The losing frame was added above, so the replay includes it.
    if (!game.isOver()) return;
    recording = false;
    justEnded = true;
}

std::string ReplayRecorder::replay(const Game& game) const {
    if (firstFrame) return {};
    const Player& player = game.player();
    return writer.file(gameStart, {player.score(), player.ballsLeft(), writer.frameCount(), stateHash(game)});
}
