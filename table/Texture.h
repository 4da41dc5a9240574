#pragma once
// Loading material textures into GL. Needs a current GL context.

#include <string>

// Uploads the 24-bit BMP file with a full mipmap chain under the next texture name
// (1, 2, 3, ... in load order, never reused) and leaves it bound. Returns the name,
// or -1 when the file cannot be read or decoded (a bad file writes one line on
// standard error; a missing one writes nothing).
int loadTexture(const std::string& fileName);

// Textures the game paints itself (the ball's reflection and shadow, the lamps' glow)
// as red, green, blue and alpha bytes per texel, bottom row first; width and height
// powers of two. They are named from kOwnTextureNames up, far above any name the
// level's textures reach, so those stay 1, 2, 3, ... in load order. Uploaded with a
// full mipmap chain and clamped at the edges. Returns the name; the texture is left
// bound.
inline constexpr unsigned int kOwnTextureNames = 1u << 20;
unsigned int uploadPaintedTexture(int width, int height, const unsigned char* rgba);
