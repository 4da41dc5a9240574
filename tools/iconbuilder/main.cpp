// iconbuilder: writes the game's desktop icon as a PNG file.
//
//     iconbuilder OUTPUT_FILE SIZE

#include <png.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "app/IconPainter.h"
#include "tools/shared/WholeFile.h"

namespace {
// Both limits are inclusive: parseSize tests against them and main quotes them in its error
// message.
constexpr int kSmallestSize = 16;
constexpr int kLargestSize = 1024;

// The image as the bytes of a PNG file; empty when libpng cannot encode it.
std::string encodePng(const RgbaImage& image) {
    // The structure must start zeroed, because libpng expects its internal pointer to be null
    // before a write.
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.width);
    description.height = static_cast<png_uint_32>(image.height);
    description.format = PNG_FORMAT_RGBA;
    // The first call measures, the second fills.
    png_alloc_size_t size = 0;
    // A row stride of 0 tells libpng that the rows are tightly packed, here width * 4 bytes each.
    if (png_image_write_to_memory(&description, nullptr, &size, 0, image.rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "iconbuilder: cannot encode the icon: %s\n", description.message);
        return {};
    }
    std::string bytes(size, '\0');
    if (png_image_write_to_memory(&description, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "iconbuilder: cannot encode the icon: %s\n", description.message);
        return {};
    }
    bytes.resize(size);
    return bytes;
}

// The digits must use up the whole text: "64" passes, "64px" stops at the p and fails, "+64" gives
// an error code, and "2000" parses but is out of range. A rejected number may still have been
// stored in size.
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
    const std::string png = encodePng(paintIcon(size));
    // The && stops an empty encoding from replacing the target. Exit code 1 means encoding or
    // writing failed, 2 means bad arguments.
    return !png.empty() && writeWholeFile("iconbuilder", argv[1], png) ? 0 : 1;
}
