#pragma once
// GlyphSource: bold glyph bitmaps of one font face at one pixel height, from
// fontconfig (which face file) and FreeType (the glyphs). The HUD font turns them
// into display lists once, at start-up.
// The source owns its FreeType library and face; both are released with it.

#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// One glyph, laid out for glBitmap: 1 bit per pixel, most significant bit leftmost,
// rows padded to whole bytes, bottom row first.
struct Glyph {
    int width = 0;              ///< bitmap width in pixels
    int height = 0;             ///< bitmap height in pixels
    float originX = 0.0f;       ///< pen position to the bitmap's left edge, negated (glBitmap xorig)
    float originY = 0.0f;       ///< pen position to the bitmap's bottom row, negated (glBitmap yorig)
    float advance = 0.0f;       ///< pixels the pen moves right after the glyph
    std::vector<unsigned char> rows;  ///< height rows of (width + 7) / 8 bytes
};

class GlyphSource {
public:
    // Finds the bold face of the family through fontconfig (which may substitute a
    // metric-compatible one, as Liberation Sans for Arial), falling back to DejaVu Sans
    // Bold, and sizes it to pixelHeight pixels per em. False when no face can be opened.
    bool open(const char* family, int pixelHeight);

    // Renders one character into out (an empty bitmap for a character the face lacks).
    // False when the source is not open or FreeType fails on the character.
    bool render(unsigned char character, Glyph& out) const;

private:
    struct LibraryRelease { void operator()(FT_Library library) const { FT_Done_FreeType(library); } };
    struct FaceRelease { void operator()(FT_Face face) const { FT_Done_Face(face); } };

    bool openFace(const char* family, int pixelHeight);

    // Declared before the face, so the face is released first.
    std::unique_ptr<FT_LibraryRec_, LibraryRelease> library;
    std::unique_ptr<FT_FaceRec_, FaceRelease> face;
};
