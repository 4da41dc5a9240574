// Level::load on real files: the level's meshes and materials, every load failure
// and every fatal end with its exact message.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/DebugChannel.h"
#include "table/Level.h"
#include "tests/support/TempDir.h"
#include "tests/table/LevelText.h"

using namespace level_text;

namespace {

// The text with its line `number` (counted from 1) replaced by `replacement`.
std::string replaceLine(const std::string& text, int number, const std::string& replacement) {
    std::istringstream lines(text);
    std::string result;
    std::string line;
    // getline drops the line end and the loop puts one back, so a replacement is given without its
    // own. A number past the last line changes nothing.
    for (int i = 1; std::getline(lines, line); ++i) result += (i == number ? replacement : line) + "\n";
    return result;
}

// The first `count` lines of the text.
std::string firstLines(const std::string& text, int count) {
    std::istringstream lines(text);
    std::string result;
    std::string line;
    for (int i = 0; i < count && std::getline(lines, line); ++i) result += line + "\n";
    return result;
}

// In the required level, line 1 is the mesh count, mesh k's header is line 2 + 7k,
// "Materials: " line 37, and material 0 takes lines 38 (name) to 46 (second name).
constexpr int kFirstVertexCountLine = 3;
constexpr int kSecondVertexLine = 5;
constexpr int kFirstTriangleCountLine = 7;
constexpr int kFirstTriangleLine = 8;
constexpr int kMaterialCountLine = 37;
constexpr int kMaterialNameLine = 38;
constexpr int kAmbientLine = 39;
constexpr int kTextureLine = 45;
constexpr int kSecondNameLine = 46;

// One broken level. The name goes into the trace of a failed check, the text becomes the level
// file, and the message need only be the end of the output, since meshes read earlier are reported
// before it.
struct LoadCase {
    const char* what;
    std::string text;
    std::string message;  // what the debug channel receives
};

std::vector<LoadCase> failingLevels() {
    const std::string good = requiredLevel();
    const std::string badVertex = "Level file line 5: bad or missing number in vertex 1 of mesh #0.\n";
    // 3e9 is a well-formed number but exceeds a 32-bit int. In "0 1 3" the last index equals the
    // vertex count, the first value out of range. A mesh's material number can be checked against
    // the list only once the material count is known, and that comes after the meshes, so its
    // message names no line.
    return {
        {"empty file", "", "Level file ends before the mesh count.\n"},
        {"mesh count 0", "Meshes: 0\n", "Level file line 1: the mesh count must be at least 1.\n"},
        {"starts with a header", "# c\n\"pln_A\" 0 0\n",
         "Level file line 2: expected \"Meshes: \" and the mesh count.\n"},
        {"no space after Meshes:", replaceLine(good, 1, "Meshes:5"),
         "Level file line 1: expected \"Meshes: \" and the mesh count.\n"},
        {"mesh count not a number", "Meshes: many\n", "Level file line 1: bad or missing number in the mesh count.\n"},
        {"mesh count beyond int", "Meshes: 3e9\n", "Level file line 1: bad or missing number in the mesh count.\n"},
        {"header without closing quote", levelWithHeader(2, "\"orn_Board 0 0"),
         "Level file line 16: the header of mesh #2 lacks its closing quotation mark.\n"},
        {"quote in the kind code", levelWithHeader(2, "\"o\"n_Board\" 0 0"),
         "Level file line 16: the header of mesh #2 has a quotation mark in its kind code.\n"},
        {"flipper of no side", levelWithHeader(0, "\"flp_MiddleFlipper\" 0 0"),
         "Level file line 2: flipper mesh #0 (\"MiddleFlipper\") is named neither RightFlipperMesh nor "
         "LeftFlipperMesh.\n"},
        {"header lacks the material number", levelWithHeader(0, "\"flp_LeftFlipperMesh\" 0"),
         "Level file line 2: bad or missing number in the header of mesh #0.\n"},
        {"no vertices", replaceLine(good, kFirstVertexCountLine, "0"),
         "Level file line 3: mesh #0 needs at least 1 vertex.\n"},
        {"negative triangle count", replaceLine(good, kFirstTriangleCountLine, "-2"),
         "Level file line 7: mesh #0 needs at least 1 triangle.\n"},
        {"vertex index past the list", replaceLine(good, kFirstTriangleLine, "0 1 3"),
         "Level file line 8: triangle 0 of mesh #0 names vertex 3, but the mesh has 3 vertices.\n"},
        {"negative vertex index", replaceLine(good, kFirstTriangleLine, "0 -1 2"),
         "Level file line 8: triangle 0 of mesh #0 names vertex -1, but the mesh has 3 vertices.\n"},
        {"vertex with a word", replaceLine(good, kSecondVertexLine, "1 x 0"), badVertex},
        {"vertex with nan", replaceLine(good, kSecondVertexLine, "1 nan 0"), badVertex},
        {"vertex with inf", replaceLine(good, kSecondVertexLine, "1 inf 0"), badVertex},
        {"vertex in hexadecimal", replaceLine(good, kSecondVertexLine, "1 0x1p3 0"), badVertex},
        {"vertex beyond float", replaceLine(good, kSecondVertexLine, "1 1e39 0"), badVertex},
        {"vertex of two numbers", replaceLine(good, kSecondVertexLine, "1 0"), badVertex},
        {"header after the last mesh", replaceLine(good, kMaterialCountLine, "\"pln_Extra\" 0 0"),
         "Level file line 37: expected \"Materials: \" and the material count.\n"},
        {"material count 0", replaceLine(good, kMaterialCountLine, "Materials: 0"),
         "Level file line 37: the material count must be at least 1.\n"},
        {"material name with one quote", replaceLine(good, kMaterialNameLine, "\"White"),
         "Level file line 38: the name of material 0 needs two quotation marks.\n"},
        {"colour of three numbers", replaceLine(good, kAmbientLine, "1 1 1"),
         "Level file line 39: bad or missing number in the ambient colour of material 0.\n"},
        {"texture without closing quote", replaceLine(good, kTextureLine, "\"steel.bmp"),
         "Level file line 45: the texture name of material 0 lacks its closing quotation mark.\n"},
        {"second name without closing quote", replaceLine(good, kSecondNameLine, "\"Chrome"),
         "Level file line 46: the second name of material 0 lacks its closing quotation mark.\n"},
        {"last line without line end", good.substr(0, good.size() - 1),
         "Level file line 46: the second name of material 0 is not followed by a line end.\n"},
        {"material number past the list", levelWithHeader(0, "\"flp_LeftFlipperMesh\" 0 1"),
         "Mesh #0 names material 1, but the materials run from 0 to 0.\n"},
        {"file ends inside a mesh", firstLines(good, 20), "Level file ends before the triangle count of mesh #2.\n"},
        {"file ends before a material", replaceLine(good, kMaterialCountLine, "Materials: 2"),
         "Level file ends before the name of material 1.\n"},
    };
}

// Levels that end the process instead of making load return false. A second flipper of one side or
// a second orientation mesh is fatal, while everyKind() below loads with two launchers and two
// holes. A name that merely begins with LeftFlipperMesh counts as a left flipper. With both
// flippers missing, the left one is reported.
std::vector<LoadCase> fatalLevels() {
    // A plain mesh in place of a required one keeps the mesh count right, so only the missing kind
    // can be at fault.
    const std::string plain = "\"pln_Floor\" 0 0";
    const std::vector<std::string> required = requiredHeaders();
    // Character 4, counted from 0, must be the underscore after the opening quotation mark and the
    // three-letter code. It is looked at before the closing quotation mark, so the header "pl is
    // fatal while "orn_Board 0 0 is only a load failure. With a count of 6 over five meshes, the
    // line "Materials: 1" is taken as the header of mesh 5, and its character 4 is an r.
    return {
        {"no underscore at character 4", levelWithHeader(0, "\"plnXFloor\" 0 0"), "Mesh #0 has invalid mesh name.\n"},
        {"short header", levelWithHeader(1, "\"pl"), "Mesh #1 has invalid mesh name.\n"},
        {"Materials: where a mesh is due", replaceLine(requiredLevel(), 1, "Meshes: 6"),
         "Mesh #5 has invalid mesh name.\n"},
        {"unknown kind code", levelWithHeader(3, "\"xyz_Thing\" 0 0"),
         "Mesh #3 lacks a valid specialization specifier.  Quitting.\n"},
        {"kind code in capitals", levelWithHeader(3, "\"LAU_Launcher\" 0 0"),
         "Mesh #3 lacks a valid specialization specifier.  Quitting.\n"},
        {"two right flippers", levelWithHeader(0, "\"flp_RightFlipperMesh\" 0 0"),
         "Error: Multiple right flipper meshes given (0 and 1).\n"},
        {"two left flippers", levelWithHeader(1, "\"flp_LeftFlipperMeshToo\" 0 0"),
         "Error: Multiple left flipper meshes given (0 and 1).\n"},
        {"two orientation meshes", levelWithHeader(4, "\"orn_Second\" 0 0"),
         "Error: Multiple orientation meshes given (2 and 4).\n"},
        {"no left flipper", levelWithHeader(0, plain), "Could not detect left flipper mesh.  Aborting.\n"},
        {"no flipper at all", level({plain, plain, required[2], required[3], required[4]}),
         "Could not detect left flipper mesh.  Aborting.\n"},
        {"no right flipper", levelWithHeader(1, plain), "Could not detect right flipper mesh.  Aborting.\n"},
        {"no orientation mesh", levelWithHeader(2, plain), "Could not detect board orientation mesh.  Aborting.\n"},
        {"no launcher", levelWithHeader(3, plain), "Could not detect launcher mesh.  Aborting.\n"},
        {"no hole", levelWithHeader(4, plain), "Could not detect hole mesh.  Aborting.\n"},
    };
}

}  // namespace

TEST(LevelLoad, EveryFailureReturnsFalseWithItsMessage) {
    for (const LoadCase& failing : failingLevels()) {
        SCOPED_TRACE(failing.what);
        ScopedTempDir folder;
        folder.write("asciitest.txt", failing.text);
        DebugCapture capture;
        Level level;
        EXPECT_FALSE(level.load("asciitest.txt"));
        EXPECT_THAT(capture.text(), testing::EndsWith(failing.message));
        // This holds for late failures too: with a material count of 0 all five meshes have been
        // read, yet none is left in the level.
        EXPECT_EQ(level.meshCount(), 0);
    }
}

TEST(LevelLoad, MissingFileReportsTheSystemErrorOnStandardError) {
    ScopedTempDir folder;
    testing::internal::CaptureStderr();
    Level level;
    EXPECT_FALSE(level.load("asciitest.txt"));
    // The doubled colon is what perror prints for the text "Error: ", as it adds a colon and a
    // space of its own before the system's message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: : No such file or directory\n");
}

// Each fatal end runs in a fresh process of its own (no GL context there to fork).
TEST(LevelLoadDeathTest, EveryFatalErrorEndsTheProcessWithItsMessage) {
    // In this style the test program is started again for each death test and runs the test from
    // its start up to the EXPECT_EXIT in question, so the child also carries out the lines before
    // it, such as writing the level file. The flag has to be set before the first EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const LoadCase& fatal : fatalLevels()) {
        SCOPED_TRACE(fatal.what);
        ScopedTempDir folder;
        folder.write("asciitest.txt", fatal.text);
        // The statement runs only in the child, and the matcher sees the child's standard error.
        // An exit status keeps eight bits, so a process that exits with -1 is seen as 255.
        EXPECT_EXIT(Level().load("asciitest.txt"), testing::ExitedWithCode(255), testing::EndsWith(fatal.message));
    }
}

TEST(LevelLoadDeathTest, MeshesReadBeforeAFatalErrorAreReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedTempDir folder;
    // Mesh 1 becomes a second left flipper. The expected text has no loading line for it, so the
    // duplicate has to be found before the mesh is announced.
    folder.write("asciitest.txt", levelWithHeader(1, "\"flp_LeftFlipperMesh2\" 0 0"));
    EXPECT_EXIT(Level().load("asciitest.txt"), testing::ExitedWithCode(255),
                testing::EndsWith("Loading mesh #0 (\"LeftFlipperMesh\") [left flipper mesh]\n"
                                  "Error: Multiple left flipper meshes given (0 and 1).\n"));
}

class LevelLoadTable : public testing::Test {
protected:
    // Every kind once (twice for the launcher and the hole), three materials, and
    // lines after the last material that would fail if they were read.
    static std::string everyKind() {
        // The tests refer to these by position: 3 is the bumper, 5 and 8 are launchers, 6 and 9
        // holes. The last number is the material, -1 for none.
        const std::vector<std::string> headers = {
            "\"pln_Floor\" 0 -1",          "\"flp_LeftFlipperMesh\" 0 0", "\"flp_RightFlipperMesh01\" 0 0",
            "\"bmp_Bumper\" 7 2",          "\"rmp_Ramp\" 0 1",            "\"lau_Launcher\" 0 0",
            "\"hol_Hole\" 0 0",            "\"orn_Board\" 0 0",           "\"lau_Plunger\" 0 0",
            "\"hol_Drain\" 0 -1",
        };
        // The red, green and blue values of the first three colours all differ, so a number stored
        // in the wrong place shows.
        const std::string chrome = "\"Chrome\"\n0.1 0.2 0.3 1\n0.4 0.5 0.6 1\n0.7 0.8 0.9 1\n1 0.5 0 1\n32\n-2\n"
                                   "\"steel.bmp\"\n\"shiny\"\n";
        // The namespace is spelled out because the member named level hides the function level
        // inside this class.
        return level_text::level(headers, {chrome, material(), material("\"glow.bmp\"")}) + "Meshes: 0\n\"xyz_junk\n";
    }

    DebugCapture capture;
    ScopedTempDir folder;
    Level level;
};

TEST_F(LevelLoadTable, EveryKindIsMadeInFileOrderWithItsMessages) {
    folder.write("asciitest.txt", everyKind());
    ASSERT_TRUE(level.load("asciitest.txt")) << capture.text();
    // The whole text is compared, so order and absence count too: the texture lines come after all
    // meshes, and material 1, which names no texture, has none.
    EXPECT_EQ(capture.text(),
              "Loading mesh #0 (\"Floor\") [plain mesh]\n"
              "Loading mesh #1 (\"LeftFlipperMesh\") [left flipper mesh]\n"
              "Loading mesh #2 (\"RightFlipperMesh01\") [right flipper mesh]\n"
              "Loading mesh #3 (\"Bumper\") [bumper mesh]\n"
              "Loading mesh #4 (\"Ramp\") [ramp mesh]\n"
              "Loading mesh #5 (\"Launcher\") [launcher mesh]\n"
              "Loading mesh #6 (\"Hole\") [hole mesh]\n"
              "Loading mesh #7 (\"Board\") [orientation mesh]\n"
              "Loading mesh #8 (\"Plunger\") [launcher mesh]\n"
              "Loading mesh #9 (\"Drain\") [hole mesh]\n"
              "Texture for material 0 is \"steel.bmp\"\n"
              "Texture for material 2 is \"glow.bmp\"\n");
    ASSERT_EQ(level.meshCount(), 10);
    for (int i = 0; i < level.meshCount(); ++i) EXPECT_EQ(level.meshes[i]->index(), i);
    // typeid asks for the exact type; a dynamic_cast to Mesh would also succeed for the derived
    // kinds.
    EXPECT_EQ(typeid(*level.meshes[0]), typeid(Mesh));
    EXPECT_NE(dynamic_cast<BumperMesh*>(level.meshes[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<RampMesh*>(level.meshes[4].get()), nullptr);
    EXPECT_NE(dynamic_cast<LauncherMesh*>(level.meshes[5].get()), nullptr);
    EXPECT_NE(dynamic_cast<HoleMesh*>(level.meshes[6].get()), nullptr);
    EXPECT_NE(dynamic_cast<HoleMesh*>(level.meshes[9].get()), nullptr);
    EXPECT_EQ(level.meshes[8]->name(), "Plunger");
    EXPECT_EQ(level.leftFlipper, dynamic_cast<FlipperMesh*>(level.meshes[1].get()));
    EXPECT_EQ(level.rightFlipper, dynamic_cast<FlipperMesh*>(level.meshes[2].get()));
    EXPECT_EQ(level.orientation, dynamic_cast<OrientationMesh*>(level.meshes[7].get()));
    EXPECT_EQ(level.launcher, level.meshes[8].get());  // the last launcher
    // The casts above give null for a mesh of another kind, which would equal a pointer that was
    // never set, so null is ruled out separately.
    EXPECT_NE(level.leftFlipper, nullptr);
    EXPECT_NE(level.orientation, nullptr);
}

// The meshes hold pointers to the elements of level.materials, not copies, so those elements must
// stay where they are while the meshes are in use.
TEST_F(LevelLoadTable, MeshesPointIntoTheMaterialsTheFileGives) {
    folder.write("asciitest.txt", everyKind());
    ASSERT_TRUE(level.load("asciitest.txt")) << capture.text();
    ASSERT_EQ(level.materialCount(), 3);
    EXPECT_EQ(level.meshes[0]->material(), nullptr);             // "0 -1": no material
    EXPECT_EQ(level.meshes[3]->material(), &level.materials[2]);  // "7 2": the 7 has no effect
    EXPECT_EQ(level.meshes[4]->material(), &level.materials[1]);
    EXPECT_EQ(level.meshes[1]->material(), &level.materials[0]);

    const Material& chrome = level.materials[0];
    EXPECT_EQ(chrome.ambient[1], 0.2f);
    EXPECT_EQ(chrome.diffuse[2], 0.6f);
    EXPECT_EQ(chrome.specular[0], 0.7f);
    EXPECT_EQ(chrome.glow[1], 0.5f);
    EXPECT_EQ(chrome.extraValue1, 32.0f);
    EXPECT_EQ(chrome.extraValue2, -2.0f);
    EXPECT_EQ(chrome.textureFile, "steel.bmp");
    EXPECT_EQ(chrome.extraName, "shiny");
    // Loading takes over only the texture's name: the test puts no steel.bmp in the folder, yet
    // load succeeds and no attempt is recorded.
    EXPECT_EQ(chrome.textureId, -1);
    EXPECT_FALSE(chrome.textureTried);
    // An empty pair of quotation marks names nothing.
    EXPECT_FALSE(level.materials[1].textureFile.has_value());
    EXPECT_FALSE(level.materials[1].extraName.has_value());
}

TEST_F(LevelLoadTable, TrianglesTakeTheirCornersInFileOrder) {
    // Vertices are numbered from 0, and neither triangle lists them in rising order, so sorted
    // corners would show: "3 1 2" has to give (1,1,-1) first and (0,0,-1) last.
    const std::string block = "\"pln_Slope\" 0 0\n4\n0 0 0\n1 0 0\n0 0 -1\n1 1 -1\n2\n0 2 1\n3 1 2\n";
    const std::vector<std::string> required = requiredHeaders();
    // Put together by hand, since level() can only make meshes of one triangle. The five required
    // meshes have to follow the slope, or load would end the process.
    std::string text = "Meshes: 6\n" + block;
    for (const std::string& header : required) text += mesh(header);
    text += "Materials: 1\n" + material();
    folder.write("asciitest.txt", text);
    ASSERT_TRUE(level.load("asciitest.txt")) << capture.text();
    const Mesh& slope = *level.meshes[0];
    ASSERT_EQ(slope.triangleCount(), 2);
    EXPECT_EQ(slope.triangle(0).corners[1], Vector3(0, 0, -1));
    EXPECT_EQ(slope.triangle(1).corners[0], Vector3(1, 1, -1));
    EXPECT_EQ(slope.triangle(1).corners[2], Vector3(0, 0, -1));
    // (0,0,0), (0,0,-1), (1,0,0) faces up.
    EXPECT_EQ(slope.triangle(0).normal, Vector3(0, 1, 0));
}

TEST_F(LevelLoadTable, FlippersGetTheirFixedPoints) {
    folder.write("asciitest.txt", requiredLevel());
    ASSERT_TRUE(level.load("asciitest.txt")) << capture.text();
    // None of these numbers is in the file, where both flippers are the same small triangle at the
    // origin. The right set is no exact mirror of the left, as the tips' z of -1.76 and -1.75
    // show, so each side is spelled out.
    EXPECT_EQ(level.leftFlipper->pivot(), Vector3(3.13f, 0, -2.43f));
    EXPECT_EQ(level.leftFlipper->tip(), Vector3(4.58f, 0, -1.75f));
    EXPECT_EQ(level.leftFlipper->strikeCentre(), Vector3(3.47f, 0, -1.75f));
    EXPECT_EQ(level.rightFlipper->pivot(), Vector3(6.88f, 0, -2.43f));
    EXPECT_EQ(level.rightFlipper->tip(), Vector3(5.43f, 0, -1.76f));
    EXPECT_EQ(level.rightFlipper->strikeCentre(), Vector3(6.4f, 0, -1.75f));
}
