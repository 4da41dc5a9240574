// The HUD drawn into a real GL context: which lines show, where and in which colour,
// the launcher gauge, and the GL state left behind.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include "app/Display.h"
#include "game/Game.h"
#include "platform/DebugChannel.h"
#include "support/GlContext.h"
#include "support/StepPath.h"
#include "support/TempDir.h"

namespace {
// The shared test window is 800 x 600; a point (x, y) of the view in -1..1 lies at
// pixel ((x + 1) * 400, (y + 1) * 300) from the lower left. Text stands on its
// raster position and rises about a dozen pixels above it.
struct Area {
    // A pixel rectangle from the lower left corner; right and top lie just outside it, so its
    // width is right - left.
    int left, bottom, right, top;
};

// Gives the box around a text line whose raster position is (x, y). For (-1, 0.25) and width 100
// the position is pixel (0, 375) and the box is {0, 371, 100, 389}: 4 pixels below the baseline
// for descenders, 14 above it.
Area textAt(float x, float y, int width) {
    const int px = static_cast<int>((x + 1.0f) * 400.0f);
    const int py = static_cast<int>((y + 1.0f) * 300.0f);
    return {px, py - 4, px + width, py + 14};
}

enum class Colour { white, yellow, red };

// The ranges leave a gap from 60 to 200 in each channel, so a pixel never counts as two colours
// and a blended one counts as none. White and yellow differ only in blue.
bool is(Colour colour, Rgb p) {
    switch (colour) {
        case Colour::white: return p.r > 200 && p.g > 200 && p.b > 200;
        case Colour::yellow: return p.r > 200 && p.g > 200 && p.b < 60;
        case Colour::red: return p.r > 200 && p.g < 60 && p.b < 60;
    }
    // Reached only by a value outside the enumerators, since every named colour returns from the
    // switch.
    return false;
}

// Counts the pixels of one colour in the back buffer, so it has to run after the drawing and
// before a buffer swap.
int countIn(const Area& area, Colour colour) {
    const int width = area.right - area.left;
    const int height = area.top - area.bottom;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height * 4));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(area.left, area.bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int found = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) found += is(colour, {rgba[i], rgba[i + 1], rgba[i + 2]}) ? 1 : 0;
    return found;
}

// Members are destroyed in reverse order, so the game goes before the debug capture and the
// folder.
class Hud : public ::testing::Test {
protected:
    // The context must exist before the GL calls that follow. Lighting left on would take the
    // raster colour from lights and materials instead of the current colour, and the colour counts
    // would fail.
    void SetUp() override {
        ensureGlContext();
        glDisable(GL_LIGHTING);
        game.buildFont();
        game.addMission(makeTableMission());
    }

    // Draws one frame on a black background without swapping, so the counts that follow see only
    // this frame. Some changes, such as the new top score line, need two calls to show.
    void draw(const HudInput& input = {}) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        game.drawHud(input);
    }

    // Three balls make a game, so this leaves it over; the score is inserted only by a later draw.
    void loseAllBalls() {
        for (int ball = 0; ball < 3; ++ball) game.holeHit();
    }

    ScopedTempDir folder;
    DebugCapture debug;
    Game game;
};
}  // namespace

TEST_F(Hud, ShowsTheRecordTheScoresAndTheRemindersInWhite) {
    draw();
    const struct {
        const char* what;
        float x, y;
        int width;
    } lines[] = {
        {"Player", 0.65f, 0.45f, 100}, {"Score", 0.65f, 0.35f, 60}, {"Balls Left", 0.65f, 0.25f, 80},
        {"Top Scores", 0.65f, 0.05f, 80}, {"1. 0", 0.65f, -0.05f, 30}, {"3. 0", 0.65f, -0.25f, 30},
        {"Mission Status", -1.0f, 0.25f, 100}, {"N - New Game", -1.0f, 0.65f, 80},
        {"H - Help", -1.0f, 0.53f, 50}, {"Launcher:", 0.65f, -0.6f, 60},
    };
    // More than 20 matching pixels means that letters stand there, without tying the test to exact
    // glyph shapes.
    for (const auto& line : lines) {
        EXPECT_GT(countIn(textAt(line.x, line.y, line.width), Colour::white), 20) << line.what;
    }
    EXPECT_EQ(countIn({0, 0, 800, 600}, Colour::red), 0);
    EXPECT_EQ(countIn(textAt(-1.0f, 0.17f, 100), Colour::white), 0) << "no help lines";
}

TEST_F(Hud, HelpReplacesTheStateLine) {
    draw({.helpShown = true});
    EXPECT_GT(countIn(textAt(-1.0f, 0.17f, 80), Colour::white), 20);
    EXPECT_GT(countIn(textAt(-1.0f, 0.1f, 80), Colour::white), 20);
    EXPECT_GT(countIn(textAt(-1.0f, 0.03f, 80), Colour::white), 20) << "the sound key";
    // A second frame without the help shows that the lines follow the input of each frame and are
    // not kept.
    draw();
    EXPECT_EQ(countIn(textAt(-1.0f, 0.03f, 80), Colour::white), 0) << "the sound key only with the help";
}

TEST_F(Hud, TiltedShowsInRed) {
    draw({.tilted = true});
    EXPECT_GT(countIn(textAt(0.65f, -0.5f, 70), Colour::red), 20);
}

TEST_F(Hud, GameOverInsertsTheScoreAndThenShowsTheNewTopScoreInYellow) {
    game.applyStep(pathOf({floorPiece(-3.5f, -3.4f)}));  // 7 points
    loseAllBalls();
    // This first frame after the last ball puts the score of 7 into the list, but does not draw
    // the yellow line yet.
    draw();
    EXPECT_TRUE(game.hasNewTopScore());
    EXPECT_EQ(game.topScores()[0], 7);
    EXPECT_EQ(countIn(textAt(0.65f, -0.35f, 130), Colour::yellow), 0) << "from the next frame on";
    draw();
    EXPECT_GT(countIn(textAt(0.65f, -0.35f, 130), Colour::yellow), 20);
    EXPECT_GT(countIn(textAt(-1.0f, 0.25f, 80), Colour::white), 20) << "Game Over";
}

// The line would run past the right edge from the right column: it ends at the edge
// instead, at every width of the view.
TEST_F(Hud, TheNewTopScoreLineStaysInsideTheView) {
    game.applyStep(pathOf({floorPiece(-3.5f, -3.4f)}));
    loseAllBalls();
    Display& display = Display::instance();
    // The display is shared by the whole process, so its size is put back at the end; otherwise
    // later tests would draw into a 400 x 300 viewport.
    const int storedWidth = display.width, storedHeight = display.height;
    for (const int width : {800, 640, 400}) {
        const int height = width * 3 / 4;
        display.setViewport(width, height);
        // At the first width, the first of these draws inserts the score and the second shows its
        // line.
        draw({.viewWidth = width});
        draw({.viewWidth = width});
        // The yellow line's rows, from the viewport's left edge to the window's right.
        const int bottom = static_cast<int>((1.0f - 0.35f) * static_cast<float>(height) / 2.0f) - 4;
        // Reads all 800 columns even when the viewport is narrower, so text running past its right
        // edge would be found too.
        std::vector<unsigned char> rgba(static_cast<std::size_t>(800 * 18 * 4));
        glReadPixels(0, bottom, 800, 18, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int rightmost = -1;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            if (is(Colour::yellow, {rgba[i], rgba[i + 1], rgba[i + 2]})) {
                // i / 4 is the pixel's number in the block, and its remainder by 800 is the
                // column.
                rightmost = std::max(rightmost, static_cast<int>(i / 4 % 800));
            }
        }
        // With no yellow pixel at all, rightmost is still -1 and this check fails, so a missing
        // line cannot pass.
        EXPECT_GE(rightmost, width - 12) << width << ": moved just enough";
        EXPECT_LT(rightmost, width) << width << ": inside the view";
    }
    display.setViewport(storedWidth, storedHeight);
}

TEST_F(Hud, HelpAtGameOverPostponesTheInsertion) {
    game.applyStep(pathOf({floorPiece(-3.5f, -3.4f)}));
    loseAllBalls();
    // The help holds back the insertion at game over; the next frame without it catches up.
    draw({.helpShown = true});
    EXPECT_FALSE(game.hasNewTopScore());
    draw();
    EXPECT_TRUE(game.hasNewTopScore());
}

TEST_F(Hud, GaugeFillsDownFromItsTopWithTheCharge) {
    // The outline spans x 0.75..0.8 (pixels 700..720) and y -0.65..-0.95 (105..15).
    const Area upperHalf{705, 65, 716, 100};
    // Both halves are inset from the outline, so its own yellow pixels are not counted as filling.
    const Area lowerHalf{705, 20, 716, 55};
    draw();
    EXPECT_EQ(countIn(upperHalf, Colour::yellow), 0);
    EXPECT_GT(countIn({698, 14, 722, 107}, Colour::yellow), 40) << "the outline";
    draw({.launcherCharging = true, .launcherCharge = 0.5f});
    // Half a charge fills from row 105 down to row 60. The upper area, rows 65 to 100, must be
    // yellow in all its 11 * 35 = 385 pixels, and the lower one, rows 20 to 55, must have none.
    EXPECT_EQ(countIn(upperHalf, Colour::yellow), 11 * 35);
    EXPECT_EQ(countIn(lowerHalf, Colour::yellow), 0);
}

TEST_F(Hud, LeavesTheDepthTestOnColourMaterialOffAndTheMatricesAsFound) {
    // Set here so that the check after drawing does not depend on what an earlier test left
    // behind.
    glEnable(GL_DEPTH_TEST);
    float before[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    draw();
    float after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    // Exact equality is meant: the projection has to come back unchanged, not merely close.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(Hud, TheTiltWarningShowsInYellowOnlyWhenAsked) {
    // This box covers rows 168 to 186 and the one for TILTED! rows 146 to 164, so the two lines
    // can be told apart.
    const Area warning = textAt(0.65f, -0.425f, 80);
    draw();
    EXPECT_EQ(countIn(warning, Colour::yellow), 0);
    draw({.tiltWarning = true});
    EXPECT_GT(countIn(warning, Colour::yellow), 20);
    EXPECT_EQ(countIn(textAt(0.65f, -0.5f, 70), Colour::yellow), 0) << "clear of TILTED!";
}

TEST_F(Hud, PausedShowsInTheMiddle) {
    const Area middle{340, 290, 460, 320};
    draw();
    EXPECT_EQ(countIn(middle, Colour::white), 0);
    // The banner goes on top of the frame just drawn, with no clearing between. The same area held
    // no white before, so what is counted now comes from the banner.
    game.drawPauseBanner(800);
    EXPECT_GT(countIn(middle, Colour::white), 20);
}

TEST_F(Hud, TheExtendedGamesKeyShowsUnderTheOtherKeys) {
    draw();
    EXPECT_GT(countIn(textAt(-1.0f, 0.47f, 120), Colour::white), 20);
}

// The extended game's lines stand in the free space left of the table: the mission
// under the state line, its own top scores in the lower left. A classic game has neither.
TEST_F(Hud, TheExtendedGameShowsItsMissionAndItsTopScoresBesideTheClassicLines) {
    const Area mission = textAt(-1.0f, 0.19f, 120);
    const Area multiplier = textAt(-1.0f, 0.07f, 100);
    const Area extendedTopScores = textAt(-1.0f, -0.35f, 150);
    const Area firstExtendedScore = textAt(-1.0f, -0.45f, 30);
    draw();
    // The same four areas are first shown to be empty, so the later counts can only come from the
    // extended game.
    for (const Area& area : {mission, multiplier, extendedTopScores, firstExtendedScore}) {
        EXPECT_EQ(countIn(area, Colour::white), 0) << "not in a classic game";
    }
    game.newExtendedGame();
    draw();
    for (const Area& area : {mission, multiplier, extendedTopScores, firstExtendedScore}) {
        EXPECT_GT(countIn(area, Colour::white), 20);
    }
    EXPECT_GT(countIn(textAt(-1.0f, 0.25f, 100), Colour::white), 20) << "Mission Status stays";
    EXPECT_GT(countIn(textAt(0.65f, -0.05f, 30), Colour::white), 20) << "the classic top scores stay";
    // The launcher's outline is yellow in every frame; taking its pixels away leaves the count for
    // the rest of the window.
    EXPECT_EQ(countIn({0, 0, 800, 600}, Colour::yellow) - countIn({698, 14, 722, 107}, Colour::yellow), 0)
        << "nothing lit before the launch";
}

TEST_F(Hud, TheBallSaverShowsInYellowAndTheHelpHidesTheMissionLines) {
    game.newExtendedGame();
    // Before this step nothing but the gauge is yellow, as the test above checks; after it the
    // ball saver's line is lit.
    game.extendedRules().advance(1.0f / 30.0f, true);
    draw();
    EXPECT_GT(countIn(textAt(-1.0f, 0.01f, 80), Colour::yellow), 20) << "Ball Save";
    // Under the help the left column shows the help's lines alone, as in a classic game.
    const Area underTheStateLine{0, 220, 200, 380};
    draw({.helpShown = true});
    // Kept for comparison with a classic game's help below: equal counts of white pixels show that
    // no mission line is mixed in.
    const int extendedHelp = countIn(underTheStateLine, Colour::white);
    EXPECT_EQ(countIn(underTheStateLine, Colour::yellow), 0);
    EXPECT_GT(countIn(textAt(-1.0f, -0.35f, 150), Colour::white), 20) << "the top scores stay";
    game.newGame();
    draw({.helpShown = true});
    EXPECT_EQ(extendedHelp, countIn(underTheStateLine, Colour::white));
}
