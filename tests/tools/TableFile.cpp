/*
 * Turns the text of a level file into meshes and materials. readTableFile reduces the text to its
 * data lines and hands one LineReader to the mesh and material readers in turn. They share its
 * position, so each must consume exactly the lines of its own record or the next one is misread.
 * Count lines tell how many records or rows follow. The first line that does not fit ends the
 * reading with a message in error and no table.
 */
#include "tools/TableFile.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace {
// The data lines of the file: comment lines ("#") and lines that begin with white
// space are not data.
std::vector<std::string> dataLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The cast keeps a byte above 127 from reaching isspace as a negative number, which it
        // does not accept.
        if (line.empty() || line[0] == '#' || std::isspace(static_cast<unsigned char>(line[0]))) continue;
        lines.push_back(line);
    }
    return lines;
}

class LineReader {
public:
    explicit LineReader(std::vector<std::string> allLines) : lines(std::move(allLines)) {}

    bool next(std::string& line) {
        if (position >= lines.size()) return false;
        line = lines[position++];
        return true;
    }

private:
    std::vector<std::string> lines;
    std::size_t position = 0;
};

// Whitespace-separated numbers of a line, every one of them parsed whole.
template <typename Number>
bool numbers(const std::string& text, std::vector<Number>& out, std::size_t count) {
    out.clear();
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (out.size() < count) {
        while (at < end && std::isspace(static_cast<unsigned char>(*at))) ++at;
        Number value{};
        const auto [stop, failure] = std::from_chars(at, end, value);
        // Text that is no number, a number too large for the type and a line that ends early all
        // stop here. With count 2, "7 x" fails after the 7, while "7 8 9" gives 7 and 8 and leaves
        // the 9 unread.
        if (failure != std::errc()) return false;
        out.push_back(value);
        at = stop;
    }
    return true;
}

// rfind from position 0 can match only at the start, so an empty prefix fits any line. Counts
// below 1 are refused: "Meshes: 0" fails.
bool count(LineReader& reader, const std::string& prefix, int& value) {
    std::string line;
    std::vector<int> parsed;
    if (!reader.next(line) || line.rfind(prefix, 0) != 0) return false;
    if (!numbers(line.substr(prefix.size()), parsed, 1) || parsed[0] < 1) return false;
    value = parsed[0];
    return true;
}

// Takes the text up to the second quote and ignores what follows; a bare pair of quotes gives an
// empty string and still succeeds.
bool quoted(const std::string& line, std::string& out) {
    const std::size_t close = line.find('"', 1);
    if (line.empty() || line[0] != '"' || close == std::string::npos) return false;
    out = line.substr(1, close - 1);
    return true;
}

bool readMesh(LineReader& reader, TableFileMesh& mesh, std::string& error) {
    std::string header;
    std::vector<int> headerNumbers;
    if (!reader.next(header) || header.size() < 6 || header[0] != '"' || header[4] != '_') {
        error = "bad mesh header: " + header;
        return false;
    }
    // For "Wal_Left" 0 2 the closing quote is at index 9, giving kind Wal, name Left (9 - 5 = 4
    // characters) and material 2; the first number must parse but is not kept. A quote that closes
    // before index 5 leaves the underscore where a number is expected, so close - 5 cannot wrap
    // below zero.
    const std::size_t close = header.find('"', 1);
    if (close == std::string::npos || !numbers(header.substr(close + 1), headerNumbers, 2)) {
        error = "bad mesh header: " + header;
        return false;
    }
    mesh.kind = header.substr(1, 3);
    mesh.name = header.substr(5, close - 5);
    mesh.material = headerNumbers[1];
    int vertexCount = 0;
    if (!count(reader, "", vertexCount)) {
        error = "bad corner count in " + mesh.name;
        return false;
    }
    std::string line;
    std::vector<float> xyz;
    for (int i = 0; i < vertexCount; ++i) {
        if (!reader.next(line) || !numbers(line, xyz, 3)) {
            error = "bad corner in " + mesh.name + ": " + line;
            return false;
        }
        mesh.corners.push_back({xyz[0], xyz[1], xyz[2]});
    }
    int triangleCount = 0;
    if (!count(reader, "", triangleCount)) {
        error = "bad triangle count in " + mesh.name;
        return false;
    }
    std::vector<int> abc;
    for (int i = 0; i < triangleCount; ++i) {
        if (!reader.next(line) || !numbers(line, abc, 3)) {
            error = "bad triangle in " + mesh.name + ": " + line;
            return false;
        }
        for (int corner : abc) {
            // Checked here because corner() indexes without a check of its own; with 4 corners the
            // valid numbers are 0 to 3.
            if (corner < 0 || corner >= vertexCount) {
                error = "corner number out of range in " + mesh.name;
                return false;
            }
        }
        mesh.triangles.push_back({abc[0], abc[1], abc[2]});
    }
    return true;
}

bool readMaterial(LineReader& reader, TableFileMaterial& material, std::string& error) {
    std::string line;
    if (!reader.next(line) || !quoted(line, material.name)) {
        error = "bad material name: " + line;
        return false;
    }
    std::vector<float> rgba;
    for (auto& colour : material.colours) {
        if (!reader.next(line) || !numbers(line, rgba, 4)) {
            error = "bad colour in material " + material.name;
            return false;
        }
        for (int i = 0; i < 4; ++i) colour[static_cast<std::size_t>(i)] = rgba[static_cast<std::size_t>(i)];
    }
    std::vector<float> single;
    // These two numbers and the second name below are read only to check the format and to move
    // past their lines.
    for (int i = 0; i < 2; ++i) {
        if (!reader.next(line) || !numbers(line, single, 1)) {
            error = "bad number in material " + material.name;
            return false;
        }
    }
    std::string secondName;
    if (!reader.next(line) || !quoted(line, material.textureFile) || !reader.next(line) || !quoted(line, secondName)) {
        error = "bad texture or second name in material " + material.name;
        return false;
    }
    return true;
}
}  // namespace

std::array<Vector3, 3> TableFileMesh::corner(std::size_t i) const {
    const auto& t = triangles[i];
    return {corners[static_cast<std::size_t>(t[0])], corners[static_cast<std::size_t>(t[1])],
            corners[static_cast<std::size_t>(t[2])]};
}

// The order of the operands decides the side the normal points to: V0 at the origin, V1 at +x and
// V2 at +z give +y.
Vector3 TableFileMesh::normal(std::size_t i) const {
    const auto [v0, v1, v2] = corner(i);
    return normalized(cross(v2 - v0, v1 - v0));
}

// The pointers refer to elements of meshes, so they hold only while that vector lives and is not
// resized. An empty prefix matches each name.
std::vector<const TableFileMesh*> TableFile::find(const std::string& kind, const std::string& namePrefix) const {
    std::vector<const TableFileMesh*> found;
    for (const TableFileMesh& mesh : meshes) {
        if (mesh.kind == kind && mesh.name.rfind(namePrefix, 0) == 0) found.push_back(&mesh);
    }
    return found;
}

std::optional<TableFile> readTableFile(const std::string& text, std::string& error) {
    LineReader reader(dataLines(text));
    TableFile level;
    int meshCount = 0;
    if (!count(reader, "Meshes: ", meshCount)) {
        error = "no mesh count";
        return std::nullopt;
    }
    level.meshes.resize(static_cast<std::size_t>(meshCount));
    for (TableFileMesh& mesh : level.meshes) {
        if (!readMesh(reader, mesh, error)) return std::nullopt;
    }
    int materialCount = 0;
    if (!count(reader, "Materials: ", materialCount)) {
        error = "no material count";
        return std::nullopt;
    }
    level.materials.resize(static_cast<std::size_t>(materialCount));
    for (TableFileMaterial& material : level.materials) {
        if (!readMaterial(reader, material, error)) return std::nullopt;
    }
    return level;
}
