// The HUD: the player's record, the top scores, the state line, the key reminders,
// the tilt warnings and the launcher gauge, drawn over the freshly cleared frame
// before the table (the table then covers the HUD where both fall on one pixel).

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/Game.h"

namespace {
const float kWhite[4] = {1, 1, 1, 1};
const float kYellow[4] = {1, 1, 0, 1};
const float kRed[4] = {1, 0, 0, 1};

// Positions are normalised device coordinates: x and y from -1 to 1.
constexpr float kRightColumn = 0.65f;
constexpr float kLeftColumn = -1.0f;
constexpr float kTopScoresTop = -0.05f;
constexpr float kTopScoresSpacing = 0.1f;
// The sound key's help line, one line below the launcher's.
constexpr float kSoundHelpY = 0.03f;
// The extended game's key, under the other key reminders.
constexpr float kExtendedGameKeyY = 0.47f;
// The extended game's lines stand under the state line, one every kLineSpacing, down to
// the award; its top scores stand in the lower left.
constexpr float kExtendedLinesTop = 0.19f;
constexpr float kLineSpacing = 0.06f;
constexpr float kExtendedTopScoresY = -0.35f;
// The tilt warning sits between the top-score line and "TILTED!", which may show with it.
constexpr float kTiltWarningY = -0.425f;
// "Paused" stands centred across the view, its baseline a little under the middle so
// that the letters' middle is at it.
constexpr const char* kPausedText = "Paused";
constexpr float kPauseBannerY = -0.02f;
// "REPLAY" stands above the key reminders, left of the table, while a recorded game plays.
constexpr const char* kReplayText = "REPLAY";
constexpr float kReplayY = 0.8f;

// The gauge: a yellow frame whose fill grows down from its top in one second.
constexpr float kGaugeLeft = 0.75f;
constexpr float kGaugeRight = 0.8f;
constexpr float kGaugeTop = -0.65f;
constexpr float kGaugeBottom = -0.95f;
constexpr float kGaugeHeight = 0.3f;  // the fill's length after a full second

// The view spans 2 units of x across its width in pixels.
constexpr float kViewSpan = 2.0f;
constexpr float kViewRight = 1.0f;

// The column for a line that stands at kRightColumn unless that would run it past the
// right edge of a view `viewWidth` pixels wide: then it moves left just enough to end at the edge.
float rightColumnFor(const BitmapFont& font, const char* text, int viewWidth) {
    if (viewWidth <= 0) return kRightColumn;
    const float fitting = kViewRight - kViewSpan * font.textWidth(text) / static_cast<float>(viewWidth);
    return std::clamp(fitting, kLeftColumn, kRightColumn);
}

void setColour(BitmapFont& font, const float colour[4]) {
    for (int i = 0; i < 4; ++i) font.colour[i] = colour[i];
}

void placeAt(BitmapFont& font, float x, float y) {
    font.positionX = x;
    font.positionY = y;
    font.positionZ = 0.0f;
}

// "1. 500" and the two below it, from firstY down.
void printTopScores(BitmapFont& font, float x, float firstY, const std::array<std::int32_t, 3>& scores) {
    for (std::size_t i = 0; i < scores.size(); ++i) {
        placeAt(font, x, firstY - kTopScoresSpacing * static_cast<float>(i));
        font.print("%d. %d", static_cast<int>(i) + 1, scores[i]);
    }
}

void line(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

void drawGauge(const HudInput& input) {
    glColor3f(1, 1, 0);
    line(kGaugeRight, kGaugeTop, kGaugeLeft, kGaugeTop);
    line(kGaugeLeft, kGaugeBottom, kGaugeLeft, kGaugeTop);
    line(kGaugeRight, kGaugeTop, kGaugeRight, kGaugeBottom);
    line(kGaugeLeft, kGaugeBottom, kGaugeRight, kGaugeBottom);
    if (!input.launcherCharging) return;
    const float fillBottom = kGaugeTop - kGaugeHeight * input.launcherCharge;
    glBegin(GL_QUADS);
    glVertex2f(kGaugeRight, kGaugeTop);
    glVertex2f(kGaugeLeft, kGaugeTop);
    glVertex2f(kGaugeLeft, fillBottom);
    glVertex2f(kGaugeRight, fillBottom);
    glEnd();
}

void beginOverlay() {
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void endOverlay() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
}
}  // namespace

void Game::drawHud(const HudInput& input) {
    beginOverlay();
    // The lines are drawn together; the gauge, drawn after them, may stand over them.
    font.holdPrints();
    setColour(font, kWhite);
    placeAt(font, kRightColumn, 0.45f);
    font.print("Player: %s", thePlayer.name());
    placeAt(font, kRightColumn, 0.35f);
    font.print("Score: %d", thePlayer.score());
    placeAt(font, kRightColumn, 0.25f);
    font.print("Balls Left: %d", thePlayer.ballsLeft());
    placeAt(font, kRightColumn, 0.05f);
    font.print("Top Scores:");
    printTopScores(font, kRightColumn, kTopScoresTop, topScores());
    drawStateLine(input);
    placeAt(font, kLeftColumn, 0.65f);
    font.print("N - New Game");
    placeAt(font, kLeftColumn, 0.59f);
    font.print("Q - Quit Game");
    placeAt(font, kLeftColumn, 0.53f);
    font.print("H - Help");
    placeAt(font, kLeftColumn, kExtendedGameKeyY);
    font.print("E - Extended Game");
    if (extendedGame) drawExtendedLines(input.helpShown);
    if (input.tiltWarning) {
        setColour(font, kYellow);
        placeAt(font, kRightColumn, kTiltWarningY);
        font.print("WARNING");
        setColour(font, kWhite);
    }
    if (input.tilted) {
        setColour(font, kRed);
        placeAt(font, kRightColumn, -0.5f);
        font.print("TILTED!");
        setColour(font, kWhite);
    }
    placeAt(font, kRightColumn, -0.6f);
    font.print("Launcher:");
    if (input.replay) {
        setColour(font, kRed);
        placeAt(font, kLeftColumn, kReplayY);
        font.print("%s", kReplayText);
        setColour(font, kWhite);
    }
    font.drawHeldPrints();
    drawGauge(input);
    endOverlay();
}

// Help while H is held; otherwise the game-over line (with the top-score insertion)
// or the mission label.
void Game::drawStateLine(const HudInput& input) {
    placeAt(font, kLeftColumn, 0.25f);
    if (input.helpShown) {
        font.print("LShift, RShift - Flippers");
        placeAt(font, kLeftColumn, 0.17f);
        font.print("Z, / - Tilt");
        placeAt(font, kLeftColumn, 0.1f);
        font.print("Space - Launcher");
        placeAt(font, kLeftColumn, kSoundHelpY);
        font.print("M - Sound on/off");
        return;
    }
    if (!over) {
        font.print("Mission Status: ");
        return;
    }
    font.print("Game Over");
    if (!newTopScore) {
        insertTopScore();  // the new line shows from the next frame on
        return;
    }
    constexpr const char* kNewTopScore = "NEW TOP SCORE!!!";
    setColour(font, kYellow);
    placeAt(font, rightColumnFor(font, kNewTopScore, input.viewWidth), -0.35f);
    font.print("%s", kNewTopScore);
    setColour(font, kWhite);
}

// The mission and its progress, the multiplier, what is lit and the last award under
// the state line (hidden with it while the help shows, and at game over), and the
// extended game's own top scores in the lower left.
void Game::drawExtendedLines(bool helpShown) {
    if (!helpShown && !over) drawExtendedState();
    placeAt(font, kLeftColumn, kExtendedTopScoresY);
    font.print("Extended Top Scores:");
    printTopScores(font, kLeftColumn, kExtendedTopScoresY - kTopScoresSpacing, extendedTopScores());
}

void Game::drawExtendedState() {
    const ExtendedLamps lamps = extended.lamps();
    float y = kExtendedLinesTop;
    const auto nextLine = [&] {
        placeAt(font, kLeftColumn, y);
        y -= kLineSpacing;
    };
    nextLine();
    font.print("%s %d/%d", extended.missionName(), lamps.progress, lamps.goal);
    nextLine();
    font.print("Mission %d, round %d", lamps.mission, lamps.round);
    nextLine();
    font.print("Multiplier: %dx", lamps.multiplier);
    setColour(font, kYellow);
    if (lamps.ballSaveOn) {
        nextLine();
        font.print("Ball Save");
    }
    if (lamps.extraBallLit) {
        nextLine();
        font.print("Extra Ball: ride the ramp");
    }
    setColour(font, kWhite);
    const ShownAward award = extended.shownAward();
    if (award.what == nullptr) return;
    nextLine();
    if (award.points == 0) {
        font.print("%s", award.what);
    } else {
        font.print("%s +%d", award.what, award.points);
    }
}

// Drawn after the table, so nothing of the table hides it.
void Game::drawPauseBanner(int viewWidth) {
    beginOverlay();
    setColour(font, kWhite);
    const float width = viewWidth > 0 ? kViewSpan * font.textWidth(kPausedText) / static_cast<float>(viewWidth) : 0.0f;
    placeAt(font, -width / 2, kPauseBannerY);
    font.print("%s", kPausedText);
    endOverlay();
}
