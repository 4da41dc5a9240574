#pragma once
// Material: one material entry of the level file. Materials live in the level's one
// array for the life of the process; meshes point into it and never own one.

#include <optional>
#include <string>

// GL's emission for a surface that gives no light of its own, set back after a glow.
inline constexpr float kNoEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};

struct Material {
    float ambient[4] = {0, 0, 0, 0};
    float diffuse[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
    float glow[4] = {0, 0, 0, 0};  ///< emission colour of a lit bumper
    float extraValue1 = 0.0f;      ///< the highlight's tightness (see shininess())
    float extraValue2 = 0.0f;      ///< stored, not used
    std::optional<std::string> textureFile;  ///< a 24-bit BMP; none when the file named none
    std::optional<std::string> extraName;    ///< stored, not used
    int textureId = -1;            ///< GL texture name; -1 until a load succeeds
    bool textureTried = false;     ///< the texture is loaded once, on first draw

    // The material's texture name, loading it on the first call (needs a GL context;
    // in table/Texture.cpp, with the texture loading, in the window's library).
    int texture();
    // The first of the entry's two numbers as GL's shininess: 0 (a broad sheen) to 128
    // (a pin-point highlight); anything outside, or not a number, is taken to the
    // nearer end (not a number: 0).
    float shininess() const {
        constexpr float kSharpest = 128.0f;
        if (!(extraValue1 > 0.0f)) return 0.0f;
        return extraValue1 < kSharpest ? extraValue1 : kSharpest;
    }
};
