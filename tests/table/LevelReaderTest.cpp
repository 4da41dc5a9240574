// The reading stage of the level loader, without GL: what the description holds, how
// numbers and lines are read, and where reading stops. The failures and fatal ends
// are tested through Level::load (LevelTest.cpp).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/DebugChannel.h"
#include "table/LevelReader.h"
#include "tests/table/LevelText.h"

using namespace level_text;

namespace {

LevelReadResult readQuietly(const std::string& text) {
    DebugCapture quiet;
    return readLevelText(text);
}

}  // namespace

TEST(LevelReader, RequiredLevelGivesMeshesMaterialsAndSpecialNumbers) {
    DebugCapture capture;
    const LevelReadResult result = readLevelText(requiredLevel());
    ASSERT_EQ(result.verdict, LevelVerdict::Ok) << result.message;
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(capture.text(),
              "Loading mesh #0 (\"LeftFlipperMesh\") [left flipper mesh]\n"
              "Loading mesh #1 (\"RightFlipperMesh\") [right flipper mesh]\n"
              "Loading mesh #2 (\"Board\") [orientation mesh]\n"
              "Loading mesh #3 (\"Launcher\") [launcher mesh]\n"
              "Loading mesh #4 (\"Hole\") [hole mesh]\n");
    const LevelDescription& level = result.level;
    EXPECT_EQ(level.leftFlipper, 0);
    EXPECT_EQ(level.rightFlipper, 1);
    EXPECT_EQ(level.orientation, 2);
    EXPECT_EQ(level.launcher, 3);
    EXPECT_EQ(level.hole, 4);
    ASSERT_EQ(level.meshes.size(), 5u);
    const MeshDescription& first = level.meshes[0];
    EXPECT_EQ(first.kind, MeshKind::LeftFlipper);
    EXPECT_EQ(first.materialNumber, 0);
    ASSERT_EQ(first.vertices.size(), 3u);
    EXPECT_EQ(first.vertices[2], Vector3(0, 0, -1));
    ASSERT_EQ(first.triangles.size(), 1u);
    EXPECT_EQ(first.triangles[0], (std::array<int, 3>{0, 1, 2}));
    ASSERT_EQ(level.materials.size(), 1u);
    EXPECT_FALSE(level.materials[0].textureFile.has_value());
    EXPECT_FALSE(level.materials[0].extraName.has_value());
}

// Numbers are C floating-point text; integers are those numbers truncated toward zero.
TEST(LevelReader, NumbersInEveryDecimalFormAndIntegersTruncatedTowardZero) {
    const std::string text = "Meshes: 5.9\n" + mesh("\"flp_LeftFlipperMesh\" 1e3 -1.9") +
                             "\"flp_RightFlipperMesh\" 0 -0.5\n3.7\n1.5e1 -.5 +2.\n1 0 0\n0 0 -1\n1\n2.9 0.99 -0.5\n" +
                             mesh("\"orn_Board\" 0 0") + mesh("\"lau_Launcher\" 0 0") + mesh("\"hol_Hole\" 0 0") +
                             "Materials: 1\n\"m\"\n0.25 5E-1 -1e+0 1\n1 1 1 1\n1 1 1 1\n1 1 1 1\n1e-50\n-3.5\n\"\"\n\"\"\n";
    const LevelReadResult result = readQuietly(text);
    ASSERT_EQ(result.verdict, LevelVerdict::Ok) << result.message;
    EXPECT_EQ(result.level.meshes[0].materialNumber, -1);
    const MeshDescription& right = result.level.meshes[1];
    EXPECT_EQ(right.materialNumber, 0);  // -0.5 truncates to material 0, not to none
    EXPECT_EQ(right.vertices[0], Vector3(15.0f, -0.5f, 2.0f));
    EXPECT_EQ(right.triangles[0], (std::array<int, 3>{2, 0, 0}));
    const Material& material = result.level.materials[0];
    EXPECT_EQ(material.ambient[0], 0.25f);
    EXPECT_EQ(material.ambient[1], 0.5f);
    EXPECT_EQ(material.ambient[2], -1.0f);
    EXPECT_EQ(material.extraValue1, 0.0f);  // too small for a float: read as zero
    EXPECT_EQ(material.extraValue2, -3.5f);
}

// Skipped lines (comments and lines that begin with white space) may stand anywhere;
// an indented vertex line is skipped, and the next line is taken as that vertex.
TEST(LevelReader, CommentsAndIndentedLinesAreSkippedAnywhere) {
    const std::string text = "# table\n\n \t\nMeshes: 5\n#c\n\"flp_LeftFlipperMesh\" 0 0\n#c\n3\n  9 9 9\n0 0 0\n"
                             "\f9 9 9\n1 0 0\n\r\n0 0 -1\n\v\n1\n#c\n0 1 2\n" +
                             mesh("\"flp_RightFlipperMesh\" 0 0") + mesh("\"orn_Board\" 0 0") +
                             mesh("\"lau_Launcher\" 0 0") + mesh("\"hol_Hole\" 0 0") + "# end of meshes\nMaterials: 1\n" +
                             material();
    const LevelReadResult result = readQuietly(text);
    ASSERT_EQ(result.verdict, LevelVerdict::Ok) << result.message;
    const auto& vertices = result.level.meshes[0].vertices;
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0], Vector3(0, 0, 0));
    EXPECT_EQ(vertices[1], Vector3(1, 0, 0));
    EXPECT_EQ(vertices[2], Vector3(0, 0, -1));
}

TEST(LevelReader, WindowsLineEndsRead) {
    std::string text;
    for (char c : requiredLevel()) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(readQuietly(text).verdict, LevelVerdict::Ok);
}

// A line is read 499 characters at a time (a 500-character buffer): the rest of a
// longer line is a line of its own.
TEST(LevelReader, TheRestOfALongLineIsALineOfItsOwn) {
    const std::string fits = "#" + std::string(497, 'x') + "\n";           // 498 + line end: one line
    const std::string fitsWithoutEnd = "#" + std::string(498, 'x') + "\n";  // the line end alone is left
    const std::string tooLong = "#" + std::string(520, 'x') + "\n";         // "xxx...\n" is left
    EXPECT_EQ(readQuietly(fits + requiredLevel()).verdict, LevelVerdict::Ok);
    EXPECT_EQ(readQuietly(fitsWithoutEnd + requiredLevel()).verdict, LevelVerdict::Ok);
    const LevelReadResult broken = readQuietly(tooLong + requiredLevel());
    EXPECT_EQ(broken.verdict, LevelVerdict::LoadFailure);
    EXPECT_EQ(broken.message, "Level file line 1: expected \"Meshes: \" and the mesh count.\n");

    const std::string longName(600, 'n');
    const LevelReadResult header = readQuietly(levelWithHeader(2, "\"orn_" + longName + "\" 0 0"));
    EXPECT_EQ(header.message, "Level file line 16: the header of mesh #2 lacks its closing quotation mark.\n");
}

// The text of a line ends at a NUL byte, as it would in the line buffer.
TEST(LevelReader, ANulByteEndsTheLineText) {
    std::string text = levelWithHeader(2, std::string("\"orn_Bo\0ard\" 0 0", 16));
    const LevelReadResult result = readQuietly(text);
    EXPECT_EQ(result.message, "Level file line 16: the header of mesh #2 lacks its closing quotation mark.\n");
}

TEST(LevelReader, StopsRightAfterTheLastMaterial) {
    std::string text = requiredLevel() + "whatever follows\nMeshes: 0\n";
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(file, nullptr);
    DebugCapture quiet;
    EXPECT_EQ(readLevel(file).verdict, LevelVerdict::Ok);
    char next[8] = {};
    EXPECT_NE(std::fgets(next, sizeof next, file), nullptr);
    EXPECT_STREQ(next, "whateve");
    std::fclose(file);
}
