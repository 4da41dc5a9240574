#include "table/Texture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/DebugChannel.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "table/BmpFile.h"
#include "table/BmpImage.h"
#include "table/Material.h"
#include "table/Mesh.h"

namespace {

// Stores the low byte first. Negative sizes arrive as two's complement, so a height of -2 becomes
// fe ff ff ff. The caller must make sure that offset + size lies within the string.
void putLittleEndian(std::string& bytes, std::size_t offset, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A BMP header as image tools write it: the pixels start at `pixelOffset` (54 after
// the 40-byte header, 138 after a 124-byte one), then `pixelBytes` bytes 0, 1, 2, ...
struct BmpLayout {
    std::int32_t width = 4;
    std::int32_t height = 2;
    int bitsPerPixel = 24;
    // Independent of width and height, so a test can store too few bytes. The default fits 4 x 2:
    // two rows of 12.
    std::size_t pixelBytes = 24;
    int planes = 1;
    std::uint32_t infoHeaderBytes = 40;
    std::uint32_t compression = 0;
};

std::string bmpFile(const BmpLayout& layout) {
    const std::size_t pixelOffset = 14 + layout.infoHeaderBytes;
    // Never shorter than 54 bytes before the pixel count is added: with a 12-byte info header the
    // pixels would start at 26, yet the fields below are written up to byte 33.
    std::string bytes(std::max<std::size_t>(pixelOffset, 54) + layout.pixelBytes, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLittleEndian(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    putLittleEndian(bytes, 10, static_cast<std::uint32_t>(pixelOffset), 4);
    putLittleEndian(bytes, 14, layout.infoHeaderBytes, 4);
    putLittleEndian(bytes, 18, static_cast<std::uint32_t>(layout.width), 4);
    putLittleEndian(bytes, 22, static_cast<std::uint32_t>(layout.height), 4);
    putLittleEndian(bytes, 26, static_cast<std::uint32_t>(layout.planes), 2);
    putLittleEndian(bytes, 28, static_cast<std::uint32_t>(layout.bitsPerPixel), 2);
    putLittleEndian(bytes, 30, layout.compression, 4);
    // Values wrap after 255. With a 12-byte info header the pattern starts at 26 and overwrites
    // planes, depth and compression, so the decoder has to judge the header size before those
    // fields to report the expected line.
    for (std::size_t i = 0; i < layout.pixelBytes; ++i) bytes[pixelOffset + i] = static_cast<char>(i);
    return bytes;
}

std::string bmpFile(std::int32_t width, std::int32_t height, int bitsPerPixel, std::size_t pixelBytes, int planes = 1) {
    return bmpFile({width, height, bitsPerPixel, pixelBytes, planes});
}

std::string withPixelOffset(std::string file, std::uint32_t offset) {
    putLittleEndian(file, 10, offset, 4);
    return file;
}

// A 4 x 2 image whose pixels start 1.5 GiB into a sparse file of 2 GiB (it costs no disk).
constexpr std::uint32_t kFarPixelOffset = std::uint32_t{3} << 29;
void writeSparseBmp(const std::string& name) {
    const std::string file = bmpFile(4, 2, 24, 24);
    std::ofstream out(name, std::ios::binary);
    out << withPixelOffset(file.substr(0, 54), kFarPixelOffset);
    out.seekp(kFarPixelOffset);
    out << file.substr(54);
    out.close();
    std::filesystem::resize_file(name, std::uintmax_t{2} << 30);
}

std::optional<BmpImage> decode(const std::string& file, std::string& problem) {
    // Passes a view of the bytes without copying them. Tests hand in temporaries and read the
    // image afterwards, so the image must own its pixels.
    return decodeBmp({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, "t.bmp", problem);
}

TEST(DecodeBmp, ReadsRowsPaddedToFourBytesAndSwapsBlueAndRed) {
    std::string problem;
    // Width 3: 9 bytes of pixels a row and 3 bytes of padding; the last row's padding may be missing.
    for (const std::size_t stored : {24u, 21u}) {
        const std::optional<BmpImage> image = decode(bmpFile(3, 2, 24, stored), problem);
        ASSERT_TRUE(image) << problem;
        EXPECT_EQ(3, image->width);
        EXPECT_EQ(2, image->height);
        // The second row starts at byte 12, skipping padding bytes 9 to 11, and its first pixel
        // 12, 13, 14 becomes 14, 13, 12. Rows stay in file order.
        const std::vector<std::uint8_t> expected = {2, 1, 0, 5, 4, 3, 8, 7, 6, 14, 13, 12, 17, 16, 15, 20, 19, 18};
        EXPECT_EQ(image->pixels, expected) << stored << " bytes stored";
    }
}

TEST(DecodeBmp, PixelsStartWhereTheHeaderSays) {
    std::string problem;
    // The pixels start at 14 + 124 = 138. A decoder that assumed 54 would find header zeros there
    // and give 0, 0, 0.
    const std::optional<BmpImage> image = decode(bmpFile({.width = 1, .height = 1, .pixelBytes = 4, .infoHeaderBytes = 124}), problem);
    ASSERT_TRUE(image) << problem;
    EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{2, 1, 0}));
}

// The table's own texture decodes as it always has: packed rows (64 pixels of 3 bytes
// need no padding) from byte 54.
TEST(DecodeBmp, TheShippedTextureDecodesFromByte54) {
    std::ifstream in(std::string(PINBALL_SOURCE_DIR) + "/data/playfield.bmp", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string problem;
    const std::optional<BmpImage> image = decode(file, problem);
    ASSERT_TRUE(image) << problem;
    // Equal sizes mean no row padding and nothing after the pixels, which lets the loop use one
    // index for both sides.
    ASSERT_EQ(image->pixels.size(), file.size() - 54);
    for (std::size_t i = 0; i < image->pixels.size(); i += 3) {
        ASSERT_EQ(image->pixels[i], static_cast<std::uint8_t>(file[54 + i + 2])) << i;
        ASSERT_EQ(image->pixels[i + 1], static_cast<std::uint8_t>(file[54 + i + 1])) << i;
        ASSERT_EQ(image->pixels[i + 2], static_cast<std::uint8_t>(file[54 + i])) << i;
    }
}

TEST(DecodeBmp, RejectsBrokenHeadersWithOneLine) {
    // The two oversized images store no pixels on purpose: 65536 x 65536 is 2^32, which wraps to 0
    // in 32 bits and would make an empty pixel area look complete.
    struct Case {
        std::string file;
        std::string problem;
    } const cases[] = {
        {bmpFile(4, 2, 24, 24, 2), "Planes from t.bmp is not 1: 2"},
        {bmpFile(4, 2, 8, 1024), "Bpp from t.bmp is not 24: 8"},
        {bmpFile({.compression = 1}), "Compression from t.bmp is not 0: 1"},
        {bmpFile({.infoHeaderBytes = 12}), "Header from t.bmp is an old kind: 12 bytes"},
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
    std::string inside = bmpFile(4, 2, 24, 24);
    // bmpFile() derives the offset from the header size, so a wrong one has to be patched in
    // afterwards: 20 lies before the header's end at 54.
    putLittleEndian(inside, 10, 20, 4);
    std::string problem;
    EXPECT_FALSE(decode(inside, problem));
    EXPECT_EQ(problem, "Pixel offset from t.bmp is inside the header: 20");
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

    // Has to be the working directory while a test runs: files written through it are also reached
    // by bare names such as t.bmp.
    ScopedTempDir folder;
};

TEST_F(TextureTest, FirstLoadsAreNamedOneAndTwo) {
    // Names are counted per process: look at them in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs this statement in a newly started copy of the test program, where
    // no earlier test has used up a name. The child can report only through its exit code, 0 when
    // both names match.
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
    // Reads from the texture that texture() left bound. Alignment 1 asks for rows without padding,
    // so two rows of 12 bytes fill the buffer exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ((std::vector<std::uint8_t>{2, 1, 0, 5, 4, 3}), std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 6));
    GLint alignment = 0;
    // GL starts at 4, which would misread packed rows of, say, 9 bytes. Whatever an upload sets
    // for that must not leak into later GL calls.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(4, alignment);  // left as found

    Material again = materialFor("b.bmp", bmpFile(4, 2, 24, 24));
    EXPECT_EQ(name + 1, again.texture());
    EXPECT_EQ(name, material.texture());  // loaded once
}

TEST_F(TextureTest, EightBitImageFailsOnceWithItsLine) {
    // A 4 x 2 image of this depth has a colour table of 256 entries of 4 bytes, 1024 in all, then
    // 8 pixel bytes.
    Material material = materialFor("palette.bmp", bmpFile(4, 2, 8, 1024 + 8));
    DebugCapture capture;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-1, material.texture());
    EXPECT_EQ("Bpp from palette.bmp is not 24: 8\n", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ("Attempting to load texture 'palette.bmp'... failure.\n", capture.text());
    // Emptied so that the next check sees the second call alone: the failure is remembered and no
    // new attempt is announced.
    capture.clear();
    EXPECT_EQ(-1, material.texture());
    EXPECT_EQ("", capture.text());
}

// Reading stops at the pixels the header announces, and what is not a file is not
// read at all: none of these waits, runs out of memory or ends the game.
TEST_F(TextureTest, FilesAreReadNoFurtherThanTheirPixelsAndOnlyRegularFilesAtAll) {
    const struct {
        const char* what;
        std::function<void()> make;
        int expectedName;   ///< 0: any new name
        const char* line;
    } cases[] = {
        {"directory", [] { std::filesystem::create_directory("t.bmp"); }, -1,
         "Texture t.bmp cannot be read: is a directory, FIFO or device\n"},
        {"fifo", [] { mkfifo("t.bmp", 0644); }, -1, "Texture t.bmp cannot be read: is a directory, FIFO or device\n"},
        {"endless device", [] { std::filesystem::create_symlink("/dev/zero", "t.bmp"); }, -1,
         "Texture t.bmp cannot be read: is a directory, FIFO or device\n"},
        {"a gigabyte past its pixels",
         [this] {
             folder.write("t.bmp", bmpFile(4, 2, 24, 24));
             std::filesystem::resize_file("t.bmp", std::uintmax_t{1} << 30);   // sparse: costs no disk
         },
         0, ""},
        {"short", [this] { folder.write("t.bmp", bmpFile(4, 2, 24, 20)); }, -1,
         "Pixels from t.bmp are short: 20 of 24 bytes\n"},
        {"pixels past the end",
         [this] { folder.write("t.bmp", withPixelOffset(bmpFile(4, 2, 24, 24), 1000)); }, -1,
         "Pixels from t.bmp are short: 0 of 24 bytes\n"},
        {"pixels inside the header", [this] { folder.write("t.bmp", withPixelOffset(bmpFile(4, 2, 24, 24), 20)); }, -1,
         "Pixel offset from t.bmp is inside the header: 20\n"},
        {"pixels 1.5 GiB into a sparse 2 GiB file", [] { writeSparseBmp("t.bmp"); }, 0, ""},
        {"a size beyond what a texture may take", [this] { folder.write("t.bmp", bmpFile(4096, 4096, 24, 0)); }, -1,
         "Size from t.bmp is too large: 4096 x 4096\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all("t.bmp");
        c.make();
        Material material;
        material.textureFile = "t.bmp";
        DebugCapture capture;
        ::testing::internal::CaptureStderr();
        const int name = material.texture();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.what;
        if (c.expectedName < 0) {
            EXPECT_EQ(name, -1) << c.what;
            EXPECT_EQ(capture.text(), "Attempting to load texture 't.bmp'... failure.\n") << c.what;
        } else {
            EXPECT_GE(name, 1) << c.what;
        }
    }
}

// The game's debug line and a refusal's reason share standard error: the reason comes
// as a line of its own after the material's line, never inside it.
TEST_F(TextureTest, ARefusalIsALineOfItsOwnAfterTheMaterialsLine) {
    Material material = materialFor("palette.bmp", bmpFile(4, 2, 8, 1024 + 8));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-1, material.texture());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Attempting to load texture 'palette.bmp'... failure.\nBpp from palette.bmp is not 24: 8\n");
}

// Pixels far into a file are read without what lies before them: the read costs the
// image and no more (measured in a child of its own, whose peak starts at its birth).
TEST(BmpFile, PixelsFarIntoASparseFileCostNoMoreThanTheirImage) {
    ScopedTempDir folder;
    writeSparseBmp("far.bmp");
    constexpr long kMaxGrowthKilobytes = 64 * 1024;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        std::string problem;
        const std::optional<BmpImage> image = readBmpFile("far.bmp", problem);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const bool read = image && image->pixels == std::vector<std::uint8_t>({2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9,
                                                                               14, 13, 12, 17, 16, 15, 20, 19, 18,
                                                                               23, 22, 21});
        _exit(read && after.ru_maxrss - before.ru_maxrss < kMaxGrowthKilobytes ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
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
    // One line for two calls: the material without a file name announces no attempt, though it
    // still counts as tried.
    EXPECT_EQ("Attempting to load texture 'nowhere.bmp'... failure.\n", capture.text());
    EXPECT_TRUE(none.textureTried);
}

// A textured mesh shows its image laid over its box seen from above: the image's left
// edge on the box's left, its first row (the file's last) at the box's player's end.
// Seen straight from above, every texel of a 4 x 4 image shows at the middle of its
// quarter of the box, in its own colour.
TEST_F(TextureTest, ATexturedMeshShowsEachTexelWhereItsBoxPutsIt) {
    constexpr int kColumns = 4, kRows = 4;
    constexpr float kLeft = 2.0f, kRight = 6.0f, kNear = -1.0f, kFar = -9.0f;  // the box, x and z
    // Pixels over the box: an odd number of them across each texel, so that a pixel's
    // middle lies on each texel's middle, where the texel shows unblended.
    constexpr int kPixelsPerTexel = 15;
    constexpr int kWidth = kColumns * kPixelsPerTexel, kHeight = kRows * kPixelsPerTexel;
    Material material = materialFor("grid.bmp", bmpFile(kColumns, kRows, 24, kColumns * kRows * 3));
    TriangleList corners;
    corners.push_back(std::make_unique<Triangle>(Vector3(kLeft, 0, kNear), Vector3(kLeft, 0, kFar), Vector3(kRight, 0, kFar)));
    corners.push_back(std::make_unique<Triangle>(Vector3(kLeft, 0, kNear), Vector3(kRight, 0, kFar), Vector3(kRight, 0, kNear)));
    Mesh floor(std::move(corners), &material, "Floor", 0);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-2.0, 2.0, -4.0, 4.0, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // From above the box's middle, up the table at the top of the picture.
    gluLookAt(4.0, 10.0, -5.0, 4.0, 0.0, -5.0, 0.0, 0.0, -1.0);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DebugCapture capture;
    floor.draw();
    glFinish();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "the next mesh draws untextured";
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // bmpFile's pixels hold the bytes 0, 1, 2, ... as blue, green, red, first row first.
            const int first = (row * kColumns + column) * 3;
            const Rgb shown = readPixel(column * kPixelsPerTexel + kPixelsPerTexel / 2, row * kPixelsPerTexel + kPixelsPerTexel / 2);
            EXPECT_EQ(shown.r, first + 2) << "texel " << column << ", " << row;
            EXPECT_EQ(shown.g, first + 1) << "texel " << column << ", " << row;
            EXPECT_EQ(shown.b, first) << "texel " << column << ", " << row;
        }
    }
    EXPECT_EQ(capture.text(), "Attempting to load texture 'grid.bmp'... success!\n");
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace
