#include "hud/BitmapFont.h"

#include <cstdarg>
#include <cstdio>

#include "platform/GlyphSource.h"

namespace {
// The glyphs cover the characters 32 (space) to 127; list listBase + i draws 32 + i.
constexpr int kFirstCharacter = 32;
constexpr int kGlyphCount = 96;

// One line of HUD text: 255 characters and the terminator. Longer text is cut.
constexpr int kLineBufferSize = 256;

bool hasGlyph(unsigned char character) {
    return character >= kFirstCharacter && character < kFirstCharacter + kGlyphCount;
}

// Drops the characters without a glyph, in place: calling their lists would run lists
// that belong to someone else. Returns the remaining length.
int keepCharactersWithGlyphs(char* text) {
    int kept = 0;
    for (const char* read = text; *read != '\0'; ++read) {
        if (hasGlyph(static_cast<unsigned char>(*read))) text[kept++] = *read;
    }
    text[kept] = '\0';
    return kept;
}

void compileGlyph(GLuint list, const Glyph& glyph) {
    // An empty glyph (the space) still passes a bitmap: a display list drops a
    // glBitmap without one, and the pen would not advance.
    static const GLubyte noPixels = 0;
    glNewList(list, GL_COMPILE);
    glBitmap(glyph.width, glyph.height, glyph.originX, glyph.originY, glyph.advance, 0.0f,
             glyph.rows.empty() ? &noPixels : glyph.rows.data());
    glEndList();
}
}  // namespace

bool BitmapFont::create(const char* face, int pixelHeight) {
    GlyphSource glyphs;
    if (!glyphs.open(face, pixelHeight)) return false;
    const GLuint base = glGenLists(kGlyphCount);
    if (base == 0) return false;
    listBase = base;
    // The glyph rows are byte-packed; the bitmaps are copied into the lists as they
    // are compiled, so the unpacking state matters only here.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    Glyph glyph;
    for (int i = 0; i < kGlyphCount; ++i) {
        // A character FreeType cannot render gets an empty list: it draws nothing.
        if (!glyphs.render(static_cast<unsigned char>(kFirstCharacter + i), glyph)) glyph = Glyph{};
        compileGlyph(listBase + static_cast<GLuint>(i), glyph);
        advances[i] = glyph.advance;
    }
    glPopClientAttrib();
    return true;
}

void BitmapFont::print(const char* format, ...) {
    if (format == nullptr || listBase == 0) return;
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
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase - kFirstCharacter);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    glPopAttrib();
    glPopMatrix();
}

float BitmapFont::textWidth(const char* text) const {
    float width = 0.0f;
    for (const char* c = text; listBase != 0 && *c != '\0'; ++c) {
        const auto character = static_cast<unsigned char>(*c);
        if (hasGlyph(character)) width += advances[character - kFirstCharacter];
    }
    return width;
}

void BitmapFont::destroy() {
    if (listBase == 0) return;
    glDeleteLists(listBase, kGlyphCount);
    listBase = 0;
}
