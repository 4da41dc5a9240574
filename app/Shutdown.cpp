#include "app/Shutdown.h"

#include <cstdlib>

#include "app/Display.h"
#include "game/Game.h"

void shutdownGame() {
    Display::instance().window.destroy();
    Game::instance().saveHighScores();
    std::exit(0);
}
