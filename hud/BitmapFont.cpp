#include "hud/BitmapFont.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/GlyphSource.h"

namespace {
// The glyphs cover the characters 32 (space) to 127; place i draws 32 + i.
constexpr int kFirstCharacter = 32;
constexpr int kGlyphCount = 96;

// One line of HUD text: 255 characters and the terminator. Longer text is cut.
constexpr int kLineBufferSize = 256;

// The glyph quads held for drawing at once: a screenful of HUD lines, and more than
// one line can have. More are drawn as the room runs out, in the order printed.
constexpr std::size_t kHeldQuads = 1024;
static_assert(kHeldQuads >= kLineBufferSize);

// glBitmap puts a bitmap's lower left corner on the pixel below and left of the raster
// position less the bitmap's origin, after adding this much: a position a rounding
// error short of a pixel's corner counts as on it.
constexpr float kBitmapEpsilon = 0.0001f;

// Texel alpha of a set bitmap bit, and the alpha test's threshold between the two.
constexpr unsigned char kSetTexel = 255;
constexpr float kSetThreshold = 0.5f;

bool hasGlyph(unsigned char character) {
    return character >= kFirstCharacter && character < kFirstCharacter + kGlyphCount;
}

// Drops the characters without a glyph, in place. Returns the remaining length.
int keepCharactersWithGlyphs(char* text) {
    int kept = 0;
    for (const char* read = text; *read != '\0'; ++read) {
        if (hasGlyph(static_cast<unsigned char>(*read))) text[kept++] = *read;
    }
    text[kept] = '\0';
    return kept;
}

bool bitSet(const Glyph& glyph, int column, int row) {
    const int rowBytes = (glyph.width + 7) / 8;
    const unsigned char byte = glyph.rows[static_cast<std::size_t>(row * rowBytes + column / 8)];
    return (byte & (0x80 >> (column % 8))) != 0;
}

// Copies the glyph's bits into the texels (one byte each, rows bottom first, as the
// bitmap's) from column `left` on.
void unpackGlyph(const Glyph& glyph, int left, int textureWidth, std::vector<unsigned char>& texels) {
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            if (bitSet(glyph, column, row)) texels[static_cast<std::size_t>(row * textureWidth + left + column)] = kSetTexel;
        }
    }
}

// The font whose glyphs the default texture holds.
const BitmapFont* fontInTexture = nullptr;

// Loads the texels into the default texture.
void loadDefaultTexture(int width, int height, const unsigned char* texels) {
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels);
    glPopClientAttrib();
    glPopAttrib();
}

// Binds the default texture for sampling texel by texel. Its parameters are set on
// every use: popping the texture attributes puts back those of whichever texture was
// bound when they were pushed.
void bindDefaultTexture() {
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool fitsInATexture(int width, int height) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return width <= largest && height <= largest;
}

// Window coordinates as vertex coordinates, for the glyph quads.
void beginWindowCoordinates() {
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void endWindowCoordinates() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
}  // namespace

bool BitmapFont::create(const char* face, int pixelHeight) {
    GlyphSource source;
    if (!source.open(face, pixelHeight)) return false;
    std::vector<Glyph> glyphs(kGlyphCount);
    int width = 0;
    int height = 1;
    for (int i = 0; i < kGlyphCount; ++i) {
        Glyph& glyph = glyphs[static_cast<std::size_t>(i)];
        // A character FreeType cannot render draws nothing and moves the pen not at all.
        if (!source.render(static_cast<unsigned char>(kFirstCharacter + i), glyph)) glyph = Glyph{};
        places[i] = {width, glyph.width, glyph.height, glyph.originX, glyph.originY};
        advances[i] = glyph.advance;
        width += glyph.width;
        height = std::max(height, glyph.height);
    }
    width = std::max(width, 1);
    destroy();
    if (!fitsInATexture(width, height)) return false;
    texels.assign(static_cast<std::size_t>(width * height), 0);
    for (int i = 0; i < kGlyphCount; ++i) unpackGlyph(glyphs[static_cast<std::size_t>(i)], places[i].left, width, texels);
    textureWidth = width;
    textureHeight = height;
    quads.reserve(kHeldQuads);
    // Loaded even when the texture's last font stood where this one stands.
    fontInTexture = nullptr;
    holdGlyphsInTexture();
    return true;
}

void BitmapFont::print(const char* format, ...) {
    if (format == nullptr || !hasGlyphs()) return;
    char text[kLineBufferSize];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (written < 0) return;
    const int length = keepCharactersWithGlyphs(text);

    glPushMatrix();
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -1.0f);
    if (positionX != 0.0f || positionY != 0.0f || positionZ != 0.0f) {
        glRasterPos3f(positionX, positionY, positionZ);
    } else {
        glRasterPos2i(rasterX, rasterY);
    }
    glPopMatrix();
    GLint valid = GL_FALSE;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (valid == GL_FALSE || length == 0) return;
    float raster[4];
    float rasterColour[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    glGetFloatv(GL_CURRENT_RASTER_COLOR, rasterColour);
    keepGlyphQuads(text, length, raster, rasterColour);
    if (!holdingPrints) drawGlyphQuads();
}

void BitmapFont::holdGlyphsInTexture() const {
    if (fontInTexture == this) return;
    loadDefaultTexture(textureWidth, textureHeight, texels.data());
    fontInTexture = this;
}

// The glyphs' quads of one line: where glBitmap puts each bitmap, with the line's
// raster colour and depth.
void BitmapFont::keepGlyphQuads(const char* text, int length, const float raster[4], const float rasterColour[4]) {
    // Window depth z in 0..1 is eye depth 1 - 2z under the orthographic -1..1 range.
    const float depth = 1.0f - 2.0f * raster[2];
    const float texelWidth = 1.0f / static_cast<float>(textureWidth);
    const float texelHeight = 1.0f / static_cast<float>(textureHeight);
    float penX = raster[0];
    const float penY = raster[1];
    for (int i = 0; i < length; ++i) {
        const int glyph = static_cast<unsigned char>(text[i]) - kFirstCharacter;
        const GlyphPlace& place = places[glyph];
        if (place.width > 0 && place.height > 0) {
            if (quads.size() == quads.capacity()) drawGlyphQuads();
            GlyphQuad& quad = quads.emplace_back();
            quad.left = std::floor(penX + kBitmapEpsilon - place.originX);
            quad.bottom = std::floor(penY + kBitmapEpsilon - place.originY);
            quad.right = quad.left + static_cast<float>(place.width);
            quad.top = quad.bottom + static_cast<float>(place.height);
            quad.depth = depth;
            quad.s0 = static_cast<float>(place.left) * texelWidth;
            quad.s1 = static_cast<float>(place.left + place.width) * texelWidth;
            quad.t1 = static_cast<float>(place.height) * texelHeight;
            std::copy(rasterColour, rasterColour + 4, quad.colour);
        }
        penX += advances[glyph];
    }
}

// The glyphs' fragments as glBitmap makes them: on the bitmap's set pixels only, in
// the raster colour unlit and untextured, at the raster position's depth; the state
// the quads need is put back afterwards.
void BitmapFont::drawGlyphQuads() {
    if (quads.empty()) return;
    holdGlyphsInTexture();
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_STIPPLE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    bindDefaultTexture();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, kSetThreshold);
    beginWindowCoordinates();
    glBegin(GL_QUADS);
    for (const GlyphQuad& quad : quads) {
        glColor4fv(quad.colour);
        glTexCoord2f(quad.s0, 0.0f);
        glVertex3f(quad.left, quad.bottom, quad.depth);
        glTexCoord2f(quad.s1, 0.0f);
        glVertex3f(quad.right, quad.bottom, quad.depth);
        glTexCoord2f(quad.s1, quad.t1);
        glVertex3f(quad.right, quad.top, quad.depth);
        glTexCoord2f(quad.s0, quad.t1);
        glVertex3f(quad.left, quad.top, quad.depth);
    }
    glEnd();
    endWindowCoordinates();
    glPopAttrib();
    quads.clear();
}

void BitmapFont::holdPrints() { holdingPrints = true; }

void BitmapFont::drawHeldPrints() {
    holdingPrints = false;
    drawGlyphQuads();
}

float BitmapFont::textWidth(const char* text) const {
    float width = 0.0f;
    for (const char* c = text; hasGlyphs() && *c != '\0'; ++c) {
        const auto character = static_cast<unsigned char>(*c);
        if (hasGlyph(character)) width += advances[character - kFirstCharacter];
    }
    return width;
}

void BitmapFont::destroy() {
    if (!hasGlyphs()) return;
    if (fontInTexture == this) {
        loadDefaultTexture(0, 0, nullptr);
        fontInTexture = nullptr;
    }
    texels.clear();
    quads.clear();
}
