// iconbuilder: writes the game's desktop icon as a PNG file.
//
//     iconbuilder OUTPUT_FILE SIZE

#include <png.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/iconbuilder/IconPainter.h"

namespace {
constexpr int kSmallestSize = 16;
constexpr int kLargestSize = 1024;

// Writes the image beside the target first and renames it into place, so the target
// is either the old file or the whole new one.
bool writePng(const std::filesystem::path& target, const RgbaImage& image) {
    const std::string partial = target.string() + ".partial";
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.width);
    description.height = static_cast<png_uint_32>(image.height);
    description.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&description, partial.c_str(), 0, image.rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "iconbuilder: cannot write %s: %s\n", partial.c_str(), description.message);
        std::filesystem::remove(partial);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::fprintf(stderr, "iconbuilder: cannot replace %s: %s\n", target.string().c_str(), error.message().c_str());
        std::filesystem::remove(partial);
        return false;
    }
    return true;
}

bool parseSize(const char* text, int& size) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), size);
    return error == std::errc() && end == view.data() + view.size() && size >= kSmallestSize && size <= kLargestSize;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: iconbuilder OUTPUT_FILE SIZE\n");
        return 2;
    }
    int size = 0;
    if (!parseSize(argv[2], size)) {
        std::fprintf(stderr, "iconbuilder: the size must be a whole number from %d to %d, not %s\n", kSmallestSize,
                     kLargestSize, argv[2]);
        return 2;
    }
    return writePng(argv[1], paintIcon(size)) ? 0 : 1;
}
