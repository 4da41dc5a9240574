#include "app/Shutdown.h"

#include <cstdlib>

#include "app/Display.h"
#include "game/Game.h"
#include "platform/StandardError.h"

void shutdownGame() {
    Display::instance().window.destroy();
    Game::instance().saveHighScores();
    std::exit(0);
}

// The window and its context went with the connection: nothing of them is touched.
void saveOnLostDisplay() {
    Game::instance().saveHighScores();
    writeStandardError("Lost the connection to the display; the top scores are saved.\n");
}
