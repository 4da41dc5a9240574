#pragma once
// BitmapFont: lines of text over the 3D view, in the 96 glyphs of characters 32 to
// 127. The caller sets the colour and position before each print.
//
// The glyphs are the bitmaps glBitmap would draw, kept side by side in one texture:
// a line is drawn as one textured quad per glyph, on exactly the pixels, in exactly
// the colour, that glBitmap gives them at the raster position. The software renderer
// draws a run of glBitmap calls as a quad each with its own state and then waits for
// it (about 40 us a line), where quads from one texture cost next to nothing.
//
// The texture is GL's default one (name 0 on GL_TEXTURE_2D): the table numbers its
// textures itself from 1, without asking GL, and would load over a generated name.
// Nothing else draws from the default texture; when fonts take turns, each puts its
// glyphs back into it before it prints.

#include <vector>

class BitmapFont {
public:
    // Builds the glyph texture from the face (bold) at the pixel height; fontconfig
    // may resolve the face to a metric-compatible one. Needs a current GL context.
    // Returns false when no face could be had or the glyphs do not fit in a texture
    // (printing then draws nothing).
    bool create(const char* face, int pixelHeight);

    // Formats like printf into 256 characters (longer text is cut) and draws it at the
    // raster position: position when it is not (0,0,0), else (rasterX, rasterY). The
    // raster position is set there as glRasterPos sets it (so its colour is lit when
    // lighting is on); text from a position outside the view draws nothing.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // From holdPrints() on, print() keeps the glyph quads of its lines, and
    // drawHeldPrints() draws them all, in the order printed, in one run of quads:
    // the same pixels as drawing each line as it is printed, without setting the
    // quads' state up again for every line (a few microseconds a line in the
    // software renderer). Nothing else may draw between the two where the lines fall.
    void holdPrints();
    void drawHeldPrints();

    // Drops the glyphs (and empties the texture when it holds them).
    void destroy();

    // Pixels the pen moves across the text, by the glyphs' advances (characters
    // without a glyph count nothing); 0 before create().
    float textWidth(const char* text) const;

    // Whether there are glyphs to print: after create() succeeded, until destroy().
    bool hasGlyphs() const { return !texels.empty(); }

    float advances[96] = {};   ///< pixels, for the characters 32 to 127
    float colour[4] = {1, 1, 1, 1};
    int rasterX = 0;
    int rasterY = 0;
    float positionX = 0.0f;
    float positionY = 0.0f;
    float positionZ = 0.0f;

private:
    // Where a glyph's bitmap lies in the texture, and how glBitmap would place it.
    struct GlyphPlace {
        int left = 0;            ///< texel column of its left edge
        int width = 0;
        int height = 0;
        float originX = 0.0f;    ///< glBitmap's xorig and yorig
        float originY = 0.0f;
    };

    // A glyph's quad in window coordinates, with its texels and its line's colour.
    struct GlyphQuad {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float depth = 0.0f;
        float s0 = 0.0f;
        float s1 = 0.0f;
        float t1 = 0.0f;
        float colour[4] = {};
    };

    void keepGlyphQuads(const char* text, int length, const float raster[4], const float rasterColour[4]);
    void drawGlyphQuads();
    void holdGlyphsInTexture() const;

    // The glyphs' texels, one byte each (0 or 255), rows bottom first; empty: no glyphs.
    std::vector<unsigned char> texels;
    int textureWidth = 0;
    int textureHeight = 0;
    GlyphPlace places[96] = {};
    // The quads printed and not yet drawn; room for them is made once, in create().
    std::vector<GlyphQuad> quads;
    bool holdingPrints = false;
};
