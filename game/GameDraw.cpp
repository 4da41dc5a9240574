// The game's drawing and the HUD's font (see Game.h), built into the window's library.

#include "game/Game.h"

#include "platform/DebugChannel.h"

namespace {

// The HUD font.
const char* const kFontFace = "Arial";
constexpr int kFontPixelHeight = 16;

}  // namespace

void Game::draw(const HudInput& input) {
    drawHud(input);
    tableLamps.follow(*this);
    theWorld->draw(!over);
    tableLamps.draw();
}

void Game::buildFont(int pixelsPerPoint) {
    fontScale = pixelsPerPoint;
    if (!font.create(kFontFace, kFontPixelHeight * pixelsPerPoint)) debugWrite("No font found for the HUD; playing on without its text.\n");
}
