/*
 * Plays a recorded game on the table already set up, from the check that it fits to the closing
 * report. showReplay() first has the score files left alone, then identifies the table and lets
 * the playback accept or refuse the replay, and only then runs frames. Every refusal goes through
 * the same one-line message; inside showReplay() it also ends the run.
 */
#include "app/ReplayShow.h"

#include <cinttypes>
#include <string>

#include "app/Display.h"
#include "app/FrameLoop.h"
#include "app/Shutdown.h"
#include "app/StartUp.h"
#include "game/Game.h"
#include "game/ReplayPlayback.h"
#include "platform/DebugChannel.h"
#include "platform/StandardError.h"

namespace {
[[noreturn]] void refuse(const char* file, const std::string& problem) {
    sayReplayRefused(file, problem);
    endRun(kRefusedReplayStatus);
}

void reportEnd(const char* file, const ReplayPlayback& playback) {
    const Player& player = Game::instance().player();
    debugPrintf("Replay ended: score %" PRId32 ", frames %" PRIu32 "\n", player.score(), playback.framesPlayed());
    // Equal hashes end the report here; a difference is only told, and the run still ends with
    // status 0.
    if (playback.stateHashNow() == playback.recordedEnd().stateHash) return;
    printStandardError("Replay %s: the table's state at its end is not the one recorded (score %" PRId32
                       " then); the game or its table changed since it was recorded.\n",
                       file, playback.recordedEnd().score);
}
}  // namespace

void sayReplayRefused(const char* file, const std::string& problem) {
    printStandardError("Replay %s refused: %s.\n", file, problem.c_str());
}

bool readReplayFile(const char* file, ReplayReader& replay) {
    std::string problem;
    if (replay.openFile(file, problem)) return true;
    sayReplayRefused(file, problem);
    return false;
}

void showReplay(const char* file, ReplayReader replay, const Level& level) {
    Game& game = Game::instance();
    game.keepScoreFilesAsTheyAre();
    TableIdentity table;
    std::string problem;
    if (!identifyTable(kLevelFile, game.world().heightGrid(), table, problem)) refuse(file, problem);
    ReplayPlayback playback;
    if (!playback.begin(std::move(replay), table, level, game, problem)) refuse(file, problem);
    debugPrintf("Replay started: %s\n", file);
    while (runReplayFrame(playback)) handleEventsBetweenFrames();
    // Reached only when the replay has run out of frames: a paused frame keeps the loop going.
    reportEnd(file, playback);
    endRun(0);
}
