#include "table/Texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DebugChannel.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "table/BmpImage.h"
#include "table/Material.h"

namespace {

void putLittleEndian(std::string& bytes, std::size_t offset, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A BMP header with the fields the reader looks at, then `pixelBytes` bytes 0, 1, 2, ...
std::string bmpFile(std::int32_t width, std::int32_t height, int bitsPerPixel, std::size_t pixelBytes,
                    int planes = 1) {
    std::string bytes(54 + pixelBytes, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLittleEndian(bytes, 18, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(bytes, 22, static_cast<std::uint32_t>(height), 4);
    putLittleEndian(bytes, 26, static_cast<std::uint32_t>(planes), 2);
    putLittleEndian(bytes, 28, static_cast<std::uint32_t>(bitsPerPixel), 2);
    for (std::size_t i = 0; i < pixelBytes; ++i) bytes[54 + i] = static_cast<char>(i);
    return bytes;
}

std::optional<BmpImage> decode(const std::string& file, std::string& problem) {
    return decodeBmp({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, "t.bmp", problem);
}

TEST(DecodeBmp, ReadsPackedRowsAndSwapsBlueAndRed) {
    std::string problem;
    // Width 3: 9 bytes a row, read packed (a padded file's rows would come out skewed).
    const std::optional<BmpImage> image = decode(bmpFile(3, 2, 24, 18), problem);
    ASSERT_TRUE(image);
    EXPECT_EQ(3, image->width);
    EXPECT_EQ(2, image->height);
    ASSERT_EQ(18u, image->pixels.size());
    EXPECT_EQ(2, image->pixels[0]);
    EXPECT_EQ(1, image->pixels[1]);
    EXPECT_EQ(0, image->pixels[2]);
    EXPECT_EQ(17, image->pixels[15]);
    EXPECT_EQ(15, image->pixels[17]);
}

TEST(DecodeBmp, RejectsBrokenHeadersWithOneLine) {
    struct Case {
        std::string file;
        std::string problem;
    } const cases[] = {
        {bmpFile(4, 2, 24, 24, 2), "Planes from t.bmp is not 1: 2"},
        {bmpFile(4, 2, 8, 1024), "Bpp from t.bmp is not 24: 8"},
        {bmpFile(0, 2, 24, 0), "Size from t.bmp is not positive: 0 x 2"},
        {bmpFile(4, -2, 24, 24), "Size from t.bmp is not positive: 4 x -2"},
        {bmpFile(0x7fffffff, 0x7fffffff, 24, 0), "Size from t.bmp is too large: 2147483647 x 2147483647"},
        {bmpFile(65536, 65536, 24, 0), "Size from t.bmp is too large: 65536 x 65536"},
        {bmpFile(4, 2, 24, 23), "Pixels from t.bmp are short: 23 of 24 bytes"},
        {bmpFile(4, 2, 24, 0).substr(0, 40), "Header from t.bmp is short: 40 bytes"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(decode(c.file, problem));
        EXPECT_EQ(c.problem, problem);
    }
}

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGlContext(); }

    // A material naming `file`, written into the temporary folder first.
    Material materialFor(const std::string& name, const std::string& bytes) {
        folder.write(name, bytes);
        Material material;
        material.textureFile = name;
        return material;
    }

    ScopedTempDir folder;
};

TEST_F(TextureTest, FirstLoadsAreNamedOneAndTwo) {
    // Names are counted per process: look at them in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Material first = materialFor("a.bmp", bmpFile(4, 2, 24, 24));
            Material second = materialFor("b.bmp", bmpFile(4, 2, 24, 24));
            const bool named = first.texture() == 1 && second.texture() == 2;
            std::exit(named ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TextureTest, LoadUploadsThePixelsAsRgbAndSaysSo) {
    Material material = materialFor("a.bmp", bmpFile(4, 2, 24, 24));
    DebugCapture capture;
    const int name = material.texture();
    EXPECT_GE(name, 1);
    EXPECT_EQ("Attempting to load texture 'a.bmp'... success!\n", capture.text());
    EXPECT_EQ(name, material.textureId);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(name, bound);
    std::vector<std::uint8_t> pixels(24);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ((std::vector<std::uint8_t>{2, 1, 0, 5, 4, 3}), std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 6));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(4, alignment);  // left as found

    Material again = materialFor("b.bmp", bmpFile(4, 2, 24, 24));
    EXPECT_EQ(name + 1, again.texture());
    EXPECT_EQ(name, material.texture());  // loaded once
}

TEST_F(TextureTest, EightBitImageFailsOnceWithItsLine) {
    Material material = materialFor("palette.bmp", bmpFile(4, 2, 8, 1024 + 8));
    DebugCapture capture;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-1, material.texture());
    EXPECT_EQ("Bpp from palette.bmp is not 24: 8\n", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ("Attempting to load texture 'palette.bmp'... failure.\n", capture.text());
    capture.clear();
    EXPECT_EQ(-1, material.texture());
    EXPECT_EQ("", capture.text());
}

TEST_F(TextureTest, MissingFileFailsSilentlyAndNoFileLoadsNothing) {
    Material missing;
    missing.textureFile = "nowhere.bmp";
    Material none;
    DebugCapture capture;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-1, missing.texture());
    EXPECT_EQ(-1, none.texture());
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ("Attempting to load texture 'nowhere.bmp'... failure.\n", capture.text());
    EXPECT_TRUE(none.textureTried);
}

}  // namespace
