#pragma once
// Loading material textures into GL. Needs a current GL context.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

// Uploads the 24-bit BMP file with a full mipmap chain under the next texture name
// (1, 2, 3, ... in load order, never reused) and leaves it bound. Returns the name,
// or -1 when the file cannot be read or decoded, with the line that says why in
// problem (no line end; empty for a missing file), for the caller to write.
int loadTexture(const std::string& fileName, std::string& problem);

// Textures the game paints itself (the ball's reflection and shadow, the lamps' glow)
// as red, green, blue and alpha bytes per texel, bottom row first; width and height
// powers of two. They are named from kOwnTextureNames up, far above any name the
// level's textures reach, so those stay 1, 2, 3, ... in load order. Uploaded with a
// full mipmap chain and clamped at the edges. Returns the name; the texture is left
// bound.
inline constexpr unsigned int kOwnTextureNames = 1u << 20;
unsigned int uploadPaintedTexture(int width, int height, const unsigned char* rgba);

// A square texture of `texels` a side painted by paint(u, v), which gives red, green,
// blue and alpha from 0 to 1 at the middle of each texel, u and v running from -1 to 1
// across it (0, 0 at its middle); uploaded as uploadPaintedTexture does.
using TexelColour = std::array<float, 4>;
template <class Paint>
unsigned int paintSquareTexture(int texels, Paint paint) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(texels) * static_cast<std::size_t>(texels) * 4);
    const float half = static_cast<float>(texels) / 2.0f;
    for (int row = 0; row < texels; ++row) {
        for (int column = 0; column < texels; ++column) {
            const TexelColour colour =
                paint((static_cast<float>(column) + 0.5f) / half - 1.0f, (static_cast<float>(row) + 0.5f) / half - 1.0f);
            for (std::size_t c = 0; c < 4; ++c) {
                rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(texels) + static_cast<std::size_t>(column)) * 4 + c] =
                    static_cast<unsigned char>(std::lround(255.0f * std::clamp(colour[c], 0.0f, 1.0f)));
            }
        }
    }
    return uploadPaintedTexture(texels, texels, rgba.data());
}

// Laying a painted texture over what is drawn, as the ball's shadow and the lamps'
// halos do: unlit, blended by the texel's alpha (over what is there, or added to it),
// the texture modulated by the current colour, and no depth written, so that overlays
// never hide one another. The caller saves and restores GL's state (glPushAttrib).
enum class OverlayBlend { over, add };
void beginPaintedOverlay(unsigned int texture, OverlayBlend blend);
// A square of the bound texture lying flat in the table's plane at height y, reach
// either way from (x, z), its first row towards +z. Between glBegin(GL_QUADS) and glEnd.
void sendFlatSquare(float x, float y, float z, float reach);
