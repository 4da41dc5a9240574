#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "hud/BitmapFont.h"
#include "support/GlContext.h"

namespace {
// The fixture's viewport, in pixels.
constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

// The HUD draws under identity matrices, without lighting or depth test, in white.
class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGlContext();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(font.create("Arial", 16));
    }

    void TearDown() override {
        font.destroy();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }

    // Counts the lit pixels of a rectangle of the back buffer (origin lower left).
    static int litPixels(int x, int y, int width, int height) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height * 4));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int lit = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] > 128 ? 1 : 0;
        return lit;
    }

    static std::vector<unsigned char> frame() {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(kViewWidth * kViewHeight * 4));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kViewWidth, kViewHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // The whole view after printing the text from the left edge.
    std::vector<unsigned char> printedFromTheLeft(const std::string& text) {
        glClear(GL_COLOR_BUFFER_BIT);
        font.positionX = -1.0f;
        font.positionY = -0.5f;
        font.print("%s", text.c_str());
        return frame();
    }

    BitmapFont font;
};

struct PlacementCase {
    float positionX, positionY;  ///< normalised device coordinates; (0, 0) uses the raster
    int windowX, windowY;        ///< where the text starts, in pixels
};

class BitmapFontPlacement : public BitmapFontTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(BitmapFontPlacement, PrintLightsPixelsAtAndRightOfThePosition) {
    const PlacementCase& c = GetParam();
    font.positionX = c.positionX;
    font.positionY = c.positionY;
    font.print("Score: %d", 42);
    EXPECT_GT(litPixels(c.windowX, c.windowY, 120, 16), 40);
    EXPECT_EQ(litPixels(c.windowX - 60, c.windowY - 8, 58, 32), 0);      // nothing left of it
    EXPECT_EQ(litPixels(c.windowX + 120, c.windowY - 8, 60, 32), 0);     // nor far right
    EXPECT_EQ(litPixels(c.windowX, c.windowY + 20, 120, 30), 0);         // nor above
}

INSTANTIATE_TEST_SUITE_P(Positions, BitmapFontPlacement, ::testing::Values(
    PlacementCase{-0.5f, 0.5f, kViewWidth / 4, kViewHeight * 3 / 4},
    PlacementCase{0.0f, 0.0f, kViewWidth / 2, kViewHeight / 2}));  // raster (0, 0): the centre

TEST_F(BitmapFontTest, PrintUsesTheColour) {
    font.colour[0] = 0.0f;
    font.colour[1] = 1.0f;
    font.colour[2] = 0.0f;
    font.print("HHHH");
    EXPECT_EQ(litPixels(kViewWidth / 2, kViewHeight / 2, 80, 16), 0);  // no red
    std::vector<unsigned char> rgba(80 * 16 * 4);
    glReadPixels(kViewWidth / 2, kViewHeight / 2, 80, 16, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int green = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) green += rgba[i + 1] > 128 ? 1 : 0;
    EXPECT_GT(green, 40);
}

// At a small size 256 narrow glyphs fit across the view: the 255th shows, and the
// 256th and later never do, from the text or from the format itself.
TEST_F(BitmapFontTest, TextLongerThanALineIsCutAt255Characters) {
    font.destroy();
    ASSERT_TRUE(font.create("Arial", 8));
    ASSERT_LT(256 * font.textWidth("i"), static_cast<float>(kViewWidth));
    const std::vector<unsigned char> cut = printedFromTheLeft(std::string(255, 'i'));
    EXPECT_NE(printedFromTheLeft(std::string(254, 'i')), cut);
    EXPECT_EQ(printedFromTheLeft(std::string(256, 'i')), cut);
    EXPECT_EQ(printedFromTheLeft(std::string(300, 'i')), cut);
    const std::string longFormat(300, 'i');
    const char* format = longFormat.c_str();
    glClear(GL_COLOR_BUFFER_BIT);
    font.print(format);
    EXPECT_EQ(frame(), cut);
}

TEST_F(BitmapFontTest, CharactersWithoutGlyphsAreLeftOut) {
    EXPECT_EQ(printedFromTheLeft("A\x1f\x80" "B\xff\n"), printedFromTheLeft("AB"));
}

TEST_F(BitmapFontTest, SpacesMoveThePen) {
    EXPECT_GT(font.textWidth("A A"), font.textWidth("AA") + 2.0f);
    EXPECT_NE(printedFromTheLeft("A A"), printedFromTheLeft("AA"));
}

TEST_F(BitmapFontTest, NullFormatOrNoGlyphsDrawNothing) {
    const char* noFormat = nullptr;
    font.print(noFormat);
    BitmapFont unbuilt;
    EXPECT_FALSE(unbuilt.create("Arial", 0));
    unbuilt.print("Score: %d", 42);
    EXPECT_EQ(litPixels(0, 0, kViewWidth, kViewHeight), 0);
}

TEST_F(BitmapFontTest, DestroyDropsTheGlyphs) {
    EXPECT_TRUE(font.hasGlyphs());
    font.destroy();
    EXPECT_FALSE(font.hasGlyphs());
    EXPECT_EQ(font.textWidth("Score"), 0.0f);
    font.print("Score: %d", 42);
    EXPECT_EQ(litPixels(0, 0, kViewWidth, kViewHeight), 0);
}

// Two fonts share the texture their glyphs are drawn from: each prints its own.
TEST_F(BitmapFontTest, FontsTakingTurnsPrintTheirOwnGlyphs) {
    const std::vector<unsigned char> large = printedFromTheLeft("Score: 42");
    BitmapFont small;
    ASSERT_TRUE(small.create("Arial", 8));
    EXPECT_EQ(printedFromTheLeft("Score: 42"), large);
    std::swap(small, font);
    const std::vector<unsigned char> smallText = printedFromTheLeft("Score: 42");
    std::swap(small, font);
    EXPECT_NE(smallText, large);
    EXPECT_EQ(printedFromTheLeft("Score: 42"), large);
    small.destroy();
    EXPECT_EQ(printedFromTheLeft("Score: 42"), large);
}
}  // namespace
