// The font's glyph quads against the glBitmap display lists the HUD used to call:
// every pixel of the view the same, across raster positions that fall anywhere
// within a pixel, in the HUD's colours and in the lit state the HUD prints in (the
// raster colour then comes from the lights, the colour material and the last normal
// the table left).

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "hud/BitmapFont.h"
#include "platform/GlyphSource.h"
#include "support/GameView.h"
#include "support/GlContext.h"
#include "table/Texture.h"

namespace {
constexpr const char* kFace = "Arial";
constexpr int kPixelHeight = 16;
constexpr int kFirstCharacter = 32;
constexpr int kGlyphCount = 96;

// The reference: one glBitmap list per character, called through the list base.
class BitmapLists {
public:
    BitmapLists() {
        GlyphSource source;
        if (!source.open(kFace, kPixelHeight)) return;
        base = glGenLists(kGlyphCount);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
        static const GLubyte noPixels = 0;
        for (int i = 0; i < kGlyphCount; ++i) {
            Glyph glyph;
            if (!source.render(static_cast<unsigned char>(kFirstCharacter + i), glyph)) glyph = Glyph{};
            glNewList(base + static_cast<GLuint>(i), GL_COMPILE);
            glBitmap(glyph.width, glyph.height, glyph.originX, glyph.originY, glyph.advance, 0.0f,
                     glyph.rows.empty() ? &noPixels : glyph.rows.data());
            glEndList();
        }
        glPopClientAttrib();
    }
    ~BitmapLists() {
        if (base != 0) glDeleteLists(base, kGlyphCount);
    }
    BitmapLists(const BitmapLists&) = delete;
    BitmapLists& operator=(const BitmapLists&) = delete;

    // As the font printed: colour, identity with the text one unit ahead, raster
    // position, then the lists.
    void print(const BitmapFont& font, const std::string& text) const {
        glPushMatrix();
        glColor4f(font.colour[0], font.colour[1], font.colour[2], font.colour[3]);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -1.0f);
        glRasterPos3f(font.positionX, font.positionY, font.positionZ);
        glPushAttrib(GL_LIST_BIT);
        glListBase(base - kFirstCharacter);
        glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
        glPopAttrib();
        glPopMatrix();
    }

    GLuint base = 0;
};

std::vector<unsigned char> frame() {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(GameView::kWidth * GameView::kHeight * 4));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GameView::kWidth, GameView::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

int litPixels(const std::vector<unsigned char>& rgba) {
    int lit = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 0 ? 1 : 0;
    return lit;
}

std::string everyCharacter() {
    std::string text;
    for (int c = kFirstCharacter; c < kFirstCharacter + kGlyphCount; ++c) text += static_cast<char>(c);
    return text;
}

struct Colour {
    float r, g, b;
};

struct PlacedLine {
    std::string text;
    float x, y;
    Colour colour;
};

// The HUD's own lines at their places and in their colours, and a colour between.
const std::vector<PlacedLine>& hudLines() {
    static const std::vector<PlacedLine> lines = {
        {"Player: Player 1", 0.65f, 0.45f, {1, 1, 1}},   {"Score: 123456", 0.65f, 0.35f, {1, 1, 1}},
        {"Top Scores:", 0.65f, 0.05f, {1, 1, 1}},        {"2. 90210", 0.65f, -0.15f, {1, 1, 1}},
        {"Mission Status: ", -1.0f, 0.25f, {1, 1, 1}},   {"Q - Quit Game", -1.0f, 0.59f, {1, 1, 1}},
        {"Z, / - Tilt", -1.0f, 0.17f, {1, 1, 1}},        {"WARNING", 0.65f, -0.425f, {1, 1, 0}},
        {"TILTED!", 0.65f, -0.5f, {1, 0, 0}},            {"NEW TOP SCORE!!!", 0.6123f, -0.35f, {1, 1, 0}},
        {"Paused", -0.0765f, -0.02f, {1, 1, 1}},         {"Launcher:", 0.65f, -0.6f, {0.3f, 0.6f, 0.9f}},
    };
    return lines;
}

class GlyphDrawing : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ensureGlContext();
        ASSERT_TRUE(font.create(kFace, kPixelHeight));
        lists.emplace();
        ASSERT_NE(lists->base, 0u);
    }
    void TearDown() override {
        lists.reset();
        font.destroy();
    }

    // Both ways on one cleared view each, in the HUD's state: identity matrices, no
    // depth test, the colour material on, and lit when the parameter says so.
    void expectSamePixels(const std::string& text, const Colour& colour) {
        expectSamePixels({{text, font.positionX, font.positionY, colour}}, false);
    }

    // The lines in turn on one view each way; held: the font keeps them all and
    // draws them together afterwards, as the HUD does.
    void expectSamePixels(const std::vector<PlacedLine>& lines, bool held) {
        const GameView view;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        if (!GetParam()) glDisable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
        glDisable(GL_DEPTH_TEST);
        glNormal3f(0.3f, 0.9f, -0.2f);  // a last normal of the table's
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const PlacedLine& line : lines) lists->print(placeFont(line), line.text);
        const std::vector<unsigned char> expected = frame();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (held) font.holdPrints();
        for (const PlacedLine& line : lines) placeFont(line).print("%s", line.text.c_str());
        if (held) font.drawHeldPrints();
        const std::vector<unsigned char> drawn = frame();
        glPopAttrib();
        ASSERT_GT(litPixels(expected), 0);
        EXPECT_TRUE(drawn == expected) << "'" << lines.front().text << "' at " << font.positionX << ", "
                                       << font.positionY << (held ? ", held" : "");
    }

    BitmapFont& placeFont(const PlacedLine& line) {
        font.positionX = line.x;
        font.positionY = line.y;
        font.colour[0] = line.colour.r;
        font.colour[1] = line.colour.g;
        font.colour[2] = line.colour.b;
        return font;
    }

    BitmapFont font;
    std::optional<BitmapLists> lists;
};

// Positions stepping through a few pixels in 1/40 of a pixel, across and up, with
// every character, in white.
TEST_P(GlyphDrawing, MatchesTheBitmapsAtEveryPlaceWithinAPixel) {
    const std::string text = everyCharacter();
    constexpr float kStep = 2.0f / GameView::kWidth / 40.0f;
    for (int step = 0; step < 120; ++step) {
        font.positionX = -0.99f + kStep * static_cast<float>(step);
        font.positionY = 0.2f + 0.75f * kStep * static_cast<float>(step);
        expectSamePixels(text, {1, 1, 1});
        if (HasFailure()) return;
    }
}

// Positions one float step either side of a pixel's corner, where a rounding error
// decides the pixel.
TEST_P(GlyphDrawing, MatchesTheBitmapsOneStepFromAPixelCorner) {
    for (int pixel = 100; pixel < 700; pixel += 37) {
        const float corner = static_cast<float>(pixel) / (GameView::kWidth / 2.0f) - 1.0f;
        for (const float towards : {-2.0f, 2.0f}) {
            font.positionX = std::nextafter(corner, towards);
            font.positionY = std::nextafter(corner * 0.75f, towards);
            expectSamePixels("Score: 1234567890", {1, 1, 1});
        }
    }
}

// The HUD's own lines one by one.
TEST_P(GlyphDrawing, MatchesTheBitmapsOnTheHudsLines) {
    for (const PlacedLine& line : hudLines()) expectSamePixels({line}, false);
}

// The HUD's lines held and drawn together; then more glyphs than the font holds at
// once (every character on lines up the view, in turns of colour), which it draws
// in runs as the room fills, each over the last.
TEST_P(GlyphDrawing, HeldLinesMatchTheBitmapsDrawnLineByLine) {
    expectSamePixels(hudLines(), true);
    std::vector<PlacedLine> crowded;
    for (int row = 0; row < 14; ++row) {
        const float y = -0.9f + 0.13f * static_cast<float>(row);
        crowded.push_back({everyCharacter(), -0.99f + 0.01f * static_cast<float>(row), y, {1, row % 2 == 0 ? 1.0f : 0.5f, 0}});
        crowded.push_back({"Overlapping", -0.3f, y + 0.01f, {0, 1, 1}});
    }
    expectSamePixels(crowded, true);
}

// The table numbers its textures itself and loads them after the font is made (at
// the first frame): the glyphs stay the font's, whichever texture is left bound.
TEST_P(GlyphDrawing, MatchesTheBitmapsOnceTheTableHasLoadedItsTextures) {
    const std::string playfield = std::string(PINBALL_SOURCE_DIR) + "/data/playfield.bmp";
    std::string problem;
    ASSERT_GT(loadTexture(playfield, problem), 0) << problem;
    ASSERT_GT(loadTexture(playfield, problem), 0) << problem;
    font.positionX = 0.65f;
    font.positionY = 0.35f;
    expectSamePixels("Score: 4711", {1, 1, 1});
}

INSTANTIATE_TEST_SUITE_P(LitAndUnlit, GlyphDrawing, ::testing::Bool());
}  // namespace
