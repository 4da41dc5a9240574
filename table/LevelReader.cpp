/*
 * Turns level text into a LevelReadResult in one forward pass: the meshes, then the materials,
 * then the checks that need both. Each grammar step asks nextDataLine for its line, which fills
 * chunk and line and notes what was expected, and then takes the numbers from it with a
 * NumberCursor. The first problem settles a verdict and a message and returns false, and that
 * false travels up through the && chains, so nothing is read after it. Whether a verdict ends the
 * process is left to the caller.
 */
#include "table/LevelReader.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/DebugChannel.h"

namespace {

// Lines are read as into a 500-character buffer: at most 499 characters including the
// line end. The rest of a longer line is read as a line of its own.
constexpr std::size_t kLineBufferSize = 500;
constexpr std::size_t kLineCapacity = kLineBufferSize - 1;

// Mesh header layout: '"', three-letter kind code, '_', name, '"', two numbers.
constexpr std::size_t kKindCodeStart = 1;
constexpr std::size_t kKindCodeLength = 3;
// One kind code after the opening mark: 1 + 3 = 4.
constexpr std::size_t kUnderscorePosition = 4;
constexpr std::size_t kNameStart = 5;

// The space belongs to the prefix, so "Meshes:12" is refused.
constexpr std::string_view kMeshCountPrefix = "Meshes: ";
constexpr std::string_view kMaterialCountPrefix = "Materials: ";
// Compared as beginnings, so "RightFlipperMesh2" is a right flipper too. Both views cover whole
// literals, so their data() ends in a NUL and can be printed with %s.
constexpr std::string_view kRightFlipperName = "RightFlipperMesh";
constexpr std::string_view kLeftFlipperName = "LeftFlipperMesh";

// The message size of the debug channel; longer text is cut.
constexpr std::size_t kMessageSize = 1024;

// A fixed set, independent of the locale; unlike isspace it also takes negative char values
// without a cast.
bool isSpaceCharacter(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Comment lines and lines that begin with white space carry no data.
bool isSkippedLine(const std::string& chunk) { return chunk[0] == '#' || isSpaceCharacter(chunk[0]); }

// Numbers are decimal text: sign, digits, point, exponent. Hexadecimal forms,
// infinities and NaNs, which strtod would also take, are not numbers of the file.
bool isDecimalForm(const char* begin, const char* end) {
    for (const char* p = begin; p != end; ++p) {
        // strchr would also find the set's own terminating NUL, but the range holds characters
        // strtof or strtod accepted, and never a NUL. In "0x1F" the x is refused, in "inf" the i.
        if (std::strchr("+-.0123456789eE", *p) == nullptr) return false;
    }
    return true;
}

// Reads the numbers of one line in turn; white space before each is skipped.
class NumberCursor {
public:
    // Borrows the text, which must end in a NUL and stay unchanged while the cursor is used:
    // reading the next line into chunk makes the cursor stale.
    explicit NumberCursor(const char* text) : next(text) {}

    bool readFloat(float& out) {
        const char* begin = skipSpace();
        char* end = nullptr;
        const float value = std::strtof(begin, &end);
        // end == begin means that no number was there. A value too large for a float, such as
        // 1e99, comes back as infinity and is refused as well. On failure neither out nor the
        // position changes. Text right after a number is no error here: "1.5abc" gives 1.5 and
        // leaves the cursor at "abc".
        if (end == begin || !isDecimalForm(begin, end) || !std::isfinite(value)) return false;
        next = end;
        out = value;
        return true;
    }

    // An integer is the number read, truncated toward zero; it must fit an int.
    bool readInteger(int& out) {
        const char* begin = skipSpace();
        char* end = nullptr;
        const double value = std::strtod(begin, &end);
        if (end == begin || !isDecimalForm(begin, end)) return false;
        // Both bounds are exclusive and lie one beyond the int range, so all that passes truncates
        // to a valid int: 2147483647.9 becomes 2147483647, and -0.5 becomes 0. The test must come
        // before the cast, which is undefined for a value outside the range.
        if (!(value > -2147483649.0 && value < 2147483648.0)) return false;
        next = end;
        out = static_cast<int>(value);
        return true;
    }

    // Stops at the first bad number; the values before it are already stored in out.
    bool readFloats(float* out, int count) {
        for (int i = 0; i < count; ++i) {
            if (!readFloat(out[i])) return false;
        }
        return true;
    }

private:
    // strtof and strtod skip white space themselves, but then begin would still point at it and
    // isDecimalForm would refuse the number. The loop ends at the NUL at the latest, since that is
    // not white space.
    const char* skipSpace() {
        while (isSpaceCharacter(*next)) ++next;
        return next;
    }

    const char* next;
};

const char* kindLabel(MeshKind kind) {
    switch (kind) {
    case MeshKind::Plain: return "plain mesh";
    case MeshKind::RightFlipper: return "right flipper mesh";
    case MeshKind::LeftFlipper: return "left flipper mesh";
    case MeshKind::Bumper: return "bumper mesh";
    case MeshKind::Ramp: return "ramp mesh";
    case MeshKind::Launcher: return "launcher mesh";
    case MeshKind::Hole: return "hole mesh";
    case MeshKind::Orientation: return "orientation mesh";
    }
    return "";
}

// The kind codes in the order they are compared; flp is split by name afterwards.
struct KindCode {
    std::string_view code;
    MeshKind kind;
};
constexpr KindCode kKindCodes[] = {
    {"pln", MeshKind::Plain},    {"flp", MeshKind::RightFlipper}, {"bmp", MeshKind::Bumper},
    {"rmp", MeshKind::Ramp},     {"lau", MeshKind::Launcher},     {"hol", MeshKind::Hole},
    {"orn", MeshKind::Orientation},
};

// The line the reader expects next: named in messages about it.
enum class Item {
    MeshCount, Header, VertexCount, Vertex, TriangleCount, Triangle, MaterialCount,
    MaterialName, Ambient, Diffuse, Specular, Glow, ExtraValue1, ExtraValue2, Texture, SecondName,
};

// Good for one reading: read() moves the result out. The FILE stays the caller's to close.
class LevelTextReader {
public:
    // Room for the longest piece is set aside once, as chunk is refilled for every line.
    explicit LevelTextReader(std::FILE* source) : file(source) { chunk.reserve(kLineBufferSize); }

    LevelReadResult read() {
        // The order matters: material numbers can be checked only when all materials are in. If no
        // step fails, the verdict keeps its initial value. A failed reading may leave a
        // half-filled level in the result, so the verdict must be looked at first.
        if (readMeshes() && readMaterials() && checkSpecialMeshes()) checkMaterialNumbers();
        return std::move(result);
    }

private:
    // ---- the grammar, top to bottom ----

    bool readMeshes() {
        int count = 0;
        if (!readCount(Item::MeshCount, kMeshCountPrefix, count)) return false;
        for (int number = 0; number < count; ++number) {
            // The list grows by one mesh at a time, not by the announced count, so a huge count in
            // a short file costs no memory and fails at the first missing header. The reference
            // stays valid because readMesh adds no mesh.
            if (!readMesh(result.level.meshes.emplace_back(), number)) return false;
        }
        return true;
    }

    bool readMesh(MeshDescription& mesh, int number) {
        // The vertices must come first: readTriangles checks its corners against their number.
        return readHeader(mesh, number) && readVertices(mesh, number) && readTriangles(mesh, number);
    }

    bool readHeader(MeshDescription& mesh, int number) {
        if (!nextDataLine(Item::Header, number)) return false;
        // The length is tested first, since a line of four characters or fewer has no position 4.
        // In "pln_Floor" 0 2, with its marks, the code is at 1 to 3, the underscore at 4, the name
        // at 5 to 9 and the closing mark at 10.
        if (line.size() <= kUnderscorePosition || line[kUnderscorePosition] != '_') {
            return fatal("Mesh #%d has invalid mesh name.\n", number);
        }
        const std::string_view code = line.substr(kKindCodeStart, kKindCodeLength);
        // Such a code would match no kind either, but classify would then settle it as fatal; here
        // it is a load failure.
        if (code.find('"') != std::string_view::npos) {
            return fail("Level file line %d: the header of mesh #%d has a quotation mark in its kind code.\n",
                        lineNumber, number);
        }
        // The search starts at the name, so a mark right at position 5 gives an empty name.
        const std::size_t closing = line.find('"', kNameStart);
        if (closing == std::string_view::npos) {
            return fail("Level file line %d: the header of mesh #%d lacks its closing quotation mark.\n",
                        lineNumber, number);
        }
        mesh.name = line.substr(kNameStart, closing - kNameStart);
        if (!classify(mesh, code, number)) return false;

        // The first number after the name has no use; the second is the material.
        NumberCursor numbers(chunk.c_str() + closing + 1);
        float unused = 0.0f;
        // The unused number must still be a valid one. A negative material number passes and
        // stands for no material; the upper limit is tested by checkMaterialNumbers, as the
        // materials come later in the file.
        if (!numbers.readFloat(unused) || !numbers.readInteger(mesh.materialNumber)) return badNumber();
        return true;
    }

    bool classify(MeshDescription& mesh, std::string_view code, int number) {
        const KindCode* match = nullptr;
        for (const KindCode& entry : kKindCodes) {
            if (entry.code == code) {
                match = &entry;
                break;
            }
        }
        if (match == nullptr) return fatal("Mesh #%d lacks a valid specialization specifier.  Quitting.\n", number);
        mesh.kind = match->kind;
        // At this point RightFlipper just means the code flp. The name decides the side: one that
        // begins with LeftFlipperMesh changes the kind, and any other than the two is a load
        // failure.
        if (mesh.kind == MeshKind::RightFlipper && !std::string_view(mesh.name).starts_with(kRightFlipperName)) {
            if (!std::string_view(mesh.name).starts_with(kLeftFlipperName)) {
                return fail("Level file line %d: flipper mesh #%d (\"%s\") is named neither %s nor %s.\n",
                            lineNumber, number, mesh.name.c_str(), kRightFlipperName.data(),
                            kLeftFlipperName.data());
            }
            mesh.kind = MeshKind::LeftFlipper;
        }
        // Must follow the split above, or a left flipper would be recorded as a right one. A
        // refused duplicate is not announced as loading.
        if (!recordSpecialMesh(mesh.kind, number)) return false;
        debugPrintf("Loading mesh #%d (\"%s\") [%s]\n", number, mesh.name.c_str(), kindLabel(mesh.kind));
        return true;
    }

    // The flippers and the orientation mesh are unique; of the launchers and holes
    // the last one counts.
    bool recordSpecialMesh(MeshKind kind, int number) {
        LevelDescription& level = result.level;
        switch (kind) {
        case MeshKind::RightFlipper:
            // A negative index means none found so far. Right flippers at meshes 3 and 9 end in a
            // fatal message that names both numbers.
            if (level.rightFlipper >= 0) {
                return fatal("Error: Multiple right flipper meshes given (%d and %d).\n", level.rightFlipper, number);
            }
            level.rightFlipper = number;
            break;
        case MeshKind::LeftFlipper:
            if (level.leftFlipper >= 0) {
                return fatal("Error: Multiple left flipper meshes given (%d and %d).\n", level.leftFlipper, number);
            }
            level.leftFlipper = number;
            break;
        case MeshKind::Orientation:
            if (level.orientation >= 0) {
                return fatal("Error: Multiple orientation meshes given (%d and %d).\n", level.orientation, number);
            }
            level.orientation = number;
            break;
        case MeshKind::Launcher: level.launcher = number; break;
        case MeshKind::Hole: level.hole = number; break;
        // These kinds may occur any number of times and need no index.
        case MeshKind::Plain:
        case MeshKind::Bumper:
        case MeshKind::Ramp: break;
        }
        return true;
    }

    bool readVertices(MeshDescription& mesh, int number) {
        int count = 0;
        if (!readPositiveCount(Item::VertexCount, number, count, "vertex")) return false;
        for (int i = 0; i < count; ++i) {
            // The vertex's own index goes first and the mesh's second, as describeExpected prints
            // them.
            if (!nextDataLine(Item::Vertex, i, number)) return false;
            Vector3 vertex;
            NumberCursor numbers(chunk.c_str());
            // One vertex per line; whatever follows the third number is ignored.
            if (!numbers.readFloat(vertex.x) || !numbers.readFloat(vertex.y) || !numbers.readFloat(vertex.z)) {
                return badNumber();
            }
            mesh.vertices.push_back(vertex);
        }
        return true;
    }

    bool readTriangles(MeshDescription& mesh, int number) {
        int count = 0;
        if (!readPositiveCount(Item::TriangleCount, number, count, "triangle")) return false;
        const int vertexCount = static_cast<int>(mesh.vertices.size());
        for (int i = 0; i < count; ++i) {
            if (!nextDataLine(Item::Triangle, i, number)) return false;
            std::array<int, 3> corners{};
            NumberCursor numbers(chunk.c_str());
            for (int& corner : corners) {
                if (!numbers.readInteger(corner)) return badNumber();
                // Level.cpp indexes the vertices with these numbers unchecked, so this test must
                // stay. With 4 vertices, 0 to 3 pass and 4 fails.
                if (corner < 0 || corner >= vertexCount) {
                    return fail("Level file line %d: triangle %d of mesh #%d names vertex %d, but the mesh has %d "
                                "vertices.\n",
                                lineNumber, i, number, corner, vertexCount);
                }
            }
            mesh.triangles.push_back(corners);
        }
        return true;
    }

    bool readMaterials() {
        int count = 0;
        if (!readCount(Item::MaterialCount, kMaterialCountPrefix, count)) return false;
        for (int number = 0; number < count; ++number) {
            // As with the meshes, storage follows the materials really read, not the announced
            // count.
            if (!readMaterial(result.level.materials.emplace_back(), number)) return false;
        }
        return true;
    }

    bool readMaterial(Material& material, int number) {
        if (!nextDataLine(Item::MaterialName, number)) return false;
        // The name is not stored, since meshes refer to materials by number. The two marks may
        // stand anywhere in the line.
        if (std::count(line.begin(), line.end(), '"') < 2) {
            return fail("Level file line %d: the name of material %d needs two quotation marks.\n", lineNumber,
                        number);
        }
        // The && chain is the file's line order: four colours of four numbers each, two lines with
        // a single value each, then the two quoted names. Moving a call changes the format.
        return readNumbers(Item::Ambient, number, material.ambient, 4) &&
               readNumbers(Item::Diffuse, number, material.diffuse, 4) &&
               readNumbers(Item::Specular, number, material.specular, 4) &&
               readNumbers(Item::Glow, number, material.glow, 4) &&
               readNumbers(Item::ExtraValue1, number, &material.extraValue1, 1) &&
               readNumbers(Item::ExtraValue2, number, &material.extraValue2, 1) && readTexture(material, number) &&
               readSecondName(material, number);
    }

    bool readTexture(Material& material, int number) {
        if (!nextDataLine(Item::Texture, number)) return false;
        // For "wood.bmp" in its marks the closing mark is at 9, so the name is the 8 characters
        // from 1.
        const std::size_t closing = closingQuote();
        if (closing == std::string_view::npos) {
            return fail("Level file line %d: the texture name of material %d lacks its closing quotation mark.\n",
                        lineNumber, number);
        }
        if (closing == 1) return true;  // "" names no texture
        material.textureFile = std::string(line.substr(1, closing - 1));
        debugPrintf("Texture for material %d is \"%s\"\n", number, material.textureFile->c_str());
        return true;
    }

    // The last line read: its closing quotation mark must be followed by at least one
    // character, so a file must end with a line end.
    bool readSecondName(Material& material, int number) {
        // For "gloss" in its marks the closing mark is at 6. With a line end the line has 8
        // characters and passes; at the very end of the file it has 7 and is refused below.
        if (!nextDataLine(Item::SecondName, number)) return false;
        const std::size_t closing = closingQuote();
        if (closing == std::string_view::npos) {
            return fail("Level file line %d: the second name of material %d lacks its closing quotation mark.\n",
                        lineNumber, number);
        }
        if (closing + 1 >= line.size()) {
            return fail("Level file line %d: the second name of material %d is not followed by a line end.\n",
                        lineNumber, number);
        }
        // An empty second name leaves extraName as it was.
        if (closing > 1) material.extraName = std::string(line.substr(1, closing - 1));
        return true;
    }

    // ---- the checks after reading ----

    bool checkSpecialMeshes() {
        const LevelDescription& level = result.level;
        // Level::load uses the flipper, orientation and launcher indexes without a test of its
        // own, so they must be settled here. If several meshes are missing, the first in this
        // order is reported.
        if (level.leftFlipper < 0) return fatal("Could not detect left flipper mesh.  Aborting.\n");
        if (level.rightFlipper < 0) return fatal("Could not detect right flipper mesh.  Aborting.\n");
        if (level.orientation < 0) return fatal("Could not detect board orientation mesh.  Aborting.\n");
        if (level.launcher < 0) return fatal("Could not detect launcher mesh.  Aborting.\n");
        if (level.hole < 0) return fatal("Could not detect hole mesh.  Aborting.\n");
        return true;
    }

    bool checkMaterialNumbers() {
        const LevelDescription& level = result.level;
        const int materialCount = static_cast<int>(level.materials.size());
        for (std::size_t i = 0; i < level.meshes.size(); ++i) {
            const int material = level.meshes[i].materialNumber;
            // Only the upper limit is tested, as negative numbers mean no material. With 3
            // materials, 2 passes and 3 fails, with "from 0 to 2" in the message.
            if (material >= materialCount) {
                return fail("Mesh #%d names material %d, but the materials run from 0 to %d.\n",
                            static_cast<int>(i), material, materialCount - 1);
            }
        }
        return true;
    }

    // ---- pieces of lines ----

    // "Meshes: " or "Materials: ", then a count of at least 1.
    bool readCount(Item item, std::string_view prefix, int& count) {
        if (!nextDataLine(item)) return false;
        const char* what = item == Item::MeshCount ? "mesh" : "material";
        // The prefix must stand at the very start of the line.
        if (!line.starts_with(prefix)) {
            return fail("Level file line %d: expected \"%.*s\" and the %s count.\n", lineNumber,
                        static_cast<int>(prefix.size()), prefix.data(), what);
        }
        // line begins where chunk does, so a position in one holds for the other.
        NumberCursor numbers(chunk.c_str() + prefix.size());
        if (!numbers.readInteger(count)) return badNumber();
        // The count is truncated before this test, so 0.9 counts as 0 and is refused.
        if (count < 1) return fail("Level file line %d: the %s count must be at least 1.\n", lineNumber, what);
        return true;
    }

    bool readPositiveCount(Item item, int meshNumber, int& count, const char* what) {
        if (!nextDataLine(item, meshNumber)) return false;
        // The count stands alone at the start of its line, without a prefix; what is used just for
        // the message.
        NumberCursor numbers(chunk.c_str());
        if (!numbers.readInteger(count)) return badNumber();
        if (count < 1) {
            return fail("Level file line %d: mesh #%d needs at least 1 %s.\n", lineNumber, meshNumber, what);
        }
        return true;
    }

    bool readNumbers(Item item, int materialNumber, float* out, int count) {
        if (!nextDataLine(item, materialNumber)) return false;
        NumberCursor numbers(chunk.c_str());
        // All count numbers must be on this one line: three of four colour values fail even if the
        // fourth is on the next line. Further numbers are ignored.
        if (!numbers.readFloats(out, count)) return badNumber();
        return true;
    }

    // Character 0 stands for the opening quotation mark; the text runs from 1.
    std::size_t closingQuote() const { return line.find('"', 1); }

    // ---- lines ----

    // Reads up to the next line that carries data; a file that ends first fails.
    bool nextDataLine(Item item, int first = 0, int second = 0) {
        // Noted before reading, so that both the message below and a later badNumber() can name
        // the item.
        expected = item;
        expectedFirst = first;
        expectedSecond = second;
        while (readChunk()) {
            // chunk is not empty here, so its first character exists. An empty line holds just its
            // line end and is skipped as white space. The rest of an overlong line is judged by
            // its own first character.
            if (!isSkippedLine(chunk)) {
                // Valid until the next readChunk(), which refills chunk. NumberCursor reads the
                // same C string, so numbers stop at the NUL too.
                line = std::string_view(chunk.c_str());  // text after a NUL byte is not seen
                return true;
            }
        }
        return fail("Level file ends before %s.\n", describeExpected().c_str());
    }

    // One line, or the next 499 characters of a longer one, with its line end.
    bool readChunk() {
        lineNumber = nextLineNumber;
        chunk.clear();
        int c = 0;
        // The file is this reader's alone: no lock to take per character (a level of a
        // million triangles has some 27 million of them).
        while (chunk.size() < kLineCapacity && (c = getc_unlocked(file)) != EOF) {
            chunk.push_back(static_cast<char>(c));
            if (c == '\n') {
                ++nextLineNumber;
                break;
            }
        }
        // False when not a single byte came. A last line without a line end is still delivered,
        // and the call after it returns false.
        return !chunk.empty();
    }

    std::string describeExpected() const {
        // Longer than any text below, even with ten digits and a sign in each number, so nothing
        // is cut.
        char text[96];
        const int a = expectedFirst;
        const int b = expectedSecond;
        switch (expected) {
        case Item::MeshCount: return "the mesh count";
        case Item::Header: std::snprintf(text, sizeof text, "the header of mesh #%d", a); break;
        case Item::VertexCount: std::snprintf(text, sizeof text, "the vertex count of mesh #%d", a); break;
        // Expecting vertex 7 of mesh 2 holds 7 in a and 2 in b.
        case Item::Vertex: std::snprintf(text, sizeof text, "vertex %d of mesh #%d", a, b); break;
        case Item::TriangleCount: std::snprintf(text, sizeof text, "the triangle count of mesh #%d", a); break;
        case Item::Triangle: std::snprintf(text, sizeof text, "triangle %d of mesh #%d", a, b); break;
        case Item::MaterialCount: return "the material count";
        case Item::MaterialName: std::snprintf(text, sizeof text, "the name of material %d", a); break;
        case Item::Ambient: std::snprintf(text, sizeof text, "the ambient colour of material %d", a); break;
        case Item::Diffuse: std::snprintf(text, sizeof text, "the diffuse colour of material %d", a); break;
        case Item::Specular: std::snprintf(text, sizeof text, "the specular colour of material %d", a); break;
        case Item::Glow: std::snprintf(text, sizeof text, "the glow colour of material %d", a); break;
        case Item::ExtraValue1: std::snprintf(text, sizeof text, "the first extra value of material %d", a); break;
        case Item::ExtraValue2: std::snprintf(text, sizeof text, "the second extra value of material %d", a); break;
        case Item::Texture: std::snprintf(text, sizeof text, "the texture name of material %d", a); break;
        case Item::SecondName: std::snprintf(text, sizeof text, "the second name of material %d", a); break;
        }
        // Copied into the returned string before the buffer goes away.
        return text;
    }

    // ---- verdicts ----

    bool badNumber() {
        // Names the line just read and the item nextDataLine was asked for, so this must be called
        // before another line is read.
        return fail("Level file line %d: bad or missing number in %s.\n", lineNumber, describeExpected().c_str());
    }

    // Returns false so that a caller can report and give up in one return statement. The attribute
    // counts the hidden this as argument 1, hence 2 and 3.
    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list arguments;
        va_start(arguments, format);
        settle(LevelVerdict::LoadFailure, format, arguments);
        va_end(arguments);
        return false;
    }

    // Merely records the verdict; it is Level::load that ends the process on it. Code reading a
    // level through readLevelText gets the result back either way.
    bool fatal(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list arguments;
        va_start(arguments, format);
        settle(LevelVerdict::Fatal, format, arguments);
        va_end(arguments);
        return false;
    }

    // The 0 in the attribute says that the arguments come as a va_list, so just the format itself
    // can be checked. The va_start and va_end stay with the callers.
    void settle(LevelVerdict verdict, const char* format, va_list arguments) __attribute__((format(printf, 3, 0))) {
        char text[kMessageSize];
        std::vsnprintf(text, sizeof text, format, arguments);
        result.verdict = verdict;
        result.message = text;
    }

    // Not owned; read from its current position on.
    std::FILE* file;
    std::string chunk;      // the bytes of the last line read, line end included
    std::string_view line;  // its text, up to a NUL byte if it holds one
    int lineNumber = 0;     // of the last line read, from 1
    // One more than the line ends read so far.
    int nextLineNumber = 1;
    Item expected = Item::MeshCount;
    // The index of the vertex or triangle, or else the number of the mesh or material; unused for
    // the two counts at the top of a section.
    int expectedFirst = 0;
    // The mesh number, for vertices and triangles.
    int expectedSecond = 0;
    LevelReadResult result;
};

}  // namespace

LevelReadResult readLevel(std::FILE* file) { return LevelTextReader(file).read(); }

LevelReadResult readLevelText(std::string_view text) {
    // fmemopen wants a writable buffer, so the text is copied. The copy is declared before file
    // and thus outlives the stream that reads from it.
    std::string bytes(text);
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, FileCloser> file(fmemopen(bytes.data(), bytes.size(), "r"));
    // Reported like any other load failure. An empty text ends as one in either case: here if
    // fmemopen refuses a size of zero, or in readLevel for want of the mesh count.
    if (file == nullptr) {
        LevelReadResult failed;
        failed.verdict = LevelVerdict::LoadFailure;
        failed.message = "Level text could not be opened for reading.\n";
        return failed;
    }
    return readLevel(file.get());
}
