#include "app/Shutdown.h"

#include <cstdlib>

#include "app/Display.h"
#include "app/PlayRecording.h"
#include "game/Game.h"
#include "platform/StandardError.h"

void shutdownGame() {
    Display::instance().window.destroy();
    Game::instance().saveHighScores();
    keepGameInProgress();
    std::exit(0);
}

void endRun(int status) {
    Display::instance().window.destroy();
    std::exit(status);
}

// The window and its context went with the connection: nothing of them is touched.
void saveOnLostDisplay() {
    Game::instance().saveHighScores();
    keepGameInProgress();
    writeStandardError("Lost the connection to the display; the top scores are saved.\n");
}
