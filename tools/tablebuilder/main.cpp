// tablebuilder: writes the game's table, "asciitest.txt", and the texture its
// playfield material names into the folder given on the command line.
//
//     tablebuilder OUTPUT_FOLDER

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/tablebuilder/BitmapWriter.h"
#include "tools/tablebuilder/LevelFileWriter.h"
#include "tools/tablebuilder/Table.h"

namespace {
constexpr const char* kLevelFile = "asciitest.txt";

// Writes the bytes beside the target first and renames them into place, so the
// target is either the old file or the whole new one.
bool writeWholeFile(const std::filesystem::path& target, const std::string& bytes) {
    const std::filesystem::path partial = target.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "tablebuilder: cannot write %s\n", partial.string().c_str());
            std::filesystem::remove(partial);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::fprintf(stderr, "tablebuilder: cannot replace %s: %s\n", target.string().c_str(), error.message().c_str());
        std::filesystem::remove(partial);
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tablebuilder OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "tablebuilder: %s is not a folder\n", folder.string().c_str());
        return 1;
    }
    try {
        const Table table = buildTable();
        const bool written = writeWholeFile(folder / kLevelFile, levelFileText(table)) &&
                             writeWholeFile(folder / kPlayfieldTextureFile, encodeBitmap(playfieldTexture()));
        return written ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tablebuilder: %s\n", failure.what());
        return 1;
    }
}
