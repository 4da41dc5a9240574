#pragma once
// Loading material textures into GL. Needs a current GL context.

#include <string>

// Uploads the 24-bit BMP file with a full mipmap chain under the next texture name
// (1, 2, 3, ... in load order, never reused) and leaves it bound. Returns the name,
// or -1 when the file cannot be read or decoded, with the line that says why in
// problem (no line end; empty for a missing file), for the caller to write.
int loadTexture(const std::string& fileName, std::string& problem);
