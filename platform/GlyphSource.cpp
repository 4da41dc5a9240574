#include "platform/GlyphSource.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace {
// The face every Linux desktop has when the asked-for family cannot be opened.
constexpr const char* kFallbackFamily = "DejaVu Sans";

// Antialiased coverage at or above half turns a bitmap pixel on: the 1-bit glyph keeps
// the weight of the bold stroke without the fringe.
constexpr unsigned char kCoverageThreshold = 128;

// FreeType advances are in 26.6 fixed point.
constexpr float kFixedPointScale = 1.0f / 64.0f;

struct FontFile {
    std::string path;
    int index = 0;
};

// Asks fontconfig for the file of the bold face of a family; false when nothing matches.
bool findBoldFace(const char* family, FontFile& out) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    FcChar8* file = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

// Packs FreeType's 8-bit coverage rows (top row first) into glBitmap's 1-bit rows
// (bottom row first).
void packRows(const FT_Bitmap& bitmap, Glyph& out) {
    const int bytesPerRow = (out.width + 7) / 8;
    out.rows.assign(static_cast<std::size_t>(bytesPerRow * out.height), 0);
    for (int row = 0; row < out.height; ++row) {
        const unsigned char* coverage = bitmap.buffer + row * bitmap.pitch;
        unsigned char* packed = out.rows.data() + (out.height - 1 - row) * bytesPerRow;
        for (int column = 0; column < out.width; ++column) {
            if (coverage[column] >= kCoverageThreshold) packed[column / 8] |= static_cast<unsigned char>(0x80 >> (column % 8));
        }
    }
}
}  // namespace

bool GlyphSource::open(const char* family, int pixelHeight) {
    face.reset();
    if (!library) {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) return false;
        library.reset(created);
    }
    if (family != nullptr && openFace(family, pixelHeight)) return true;
    return openFace(kFallbackFamily, pixelHeight);
}

bool GlyphSource::openFace(const char* family, int pixelHeight) {
    FontFile file;
    if (pixelHeight <= 0 || !findBoldFace(family, file)) return false;
    FT_Face opened = nullptr;
    if (FT_New_Face(library.get(), file.path.c_str(), file.index, &opened) != 0) return false;
    face.reset(opened);
    if (FT_Set_Pixel_Sizes(opened, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
        face.reset();
        return false;
    }
    return true;
}

bool GlyphSource::render(unsigned char character, Glyph& out) const {
    if (!face) return false;
    if (FT_Load_Char(face.get(), character, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && slot->bitmap.rows != 0) return false;
    out.width = static_cast<int>(slot->bitmap.width);
    out.height = static_cast<int>(slot->bitmap.rows);
    out.originX = static_cast<float>(-slot->bitmap_left);
    out.originY = static_cast<float>(out.height - slot->bitmap_top);
    out.advance = static_cast<float>(slot->advance.x) * kFixedPointScale;
    packRows(slot->bitmap, out);
    return true;
}
