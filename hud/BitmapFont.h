#pragma once
// BitmapFont: lines of text over the 3D view, from 96 glyph display lists (characters
// 32 to 127). The caller sets the colour and position before each print.

#include <GL/gl.h>

class BitmapFont {
public:
    // Builds the 96 glyph lists from the face (bold) at the pixel height; fontconfig
    // may resolve the face to a metric-compatible one. Needs a current GL context.
    // Returns false when no face or no lists could be had (printing then draws nothing).
    bool create(const char* face, int pixelHeight);

    // Formats like printf into 256 characters (longer text is cut) and draws it at the
    // raster position: position when it is not (0,0,0), else (rasterX, rasterY).
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Deletes the 96 lists.
    void destroy();

    // Pixels the pen moves across the text, by the glyphs' advances (characters
    // without a glyph count nothing); 0 before create().
    float textWidth(const char* text) const;

    GLuint listBase = 0;
    float advances[96] = {};   ///< pixels, for the characters 32 to 127
    float colour[4] = {1, 1, 1, 1};
    int rasterX = 0;
    int rasterY = 0;
    float positionX = 0.0f;
    float positionY = 0.0f;
    float positionZ = 0.0f;
};
