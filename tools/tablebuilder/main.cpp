// tablebuilder: writes the game's table, "asciitest.txt", and the texture its
// playfield material names into the folder given on the command line.
//
//     tablebuilder OUTPUT_FOLDER

#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/tablebuilder/BitmapWriter.h"
#include "tools/tablebuilder/LevelFileWriter.h"
#include "tools/tablebuilder/PlayfieldPainter.h"
#include "tools/tablebuilder/Table.h"
#include "tools/shared/WholeFile.h"

namespace {
constexpr const char* kLevelFile = "asciitest.txt";
constexpr const char* kTool = "tablebuilder";
}  // namespace

// Exit status: 2 for a wrong argument count, 1 when the folder is missing or building or writing
// fails, 0 only after both writes succeed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tablebuilder OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The folder must already exist; it is not created here.
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "tablebuilder: %s is not a folder\n", folder.string().c_str());
        return 1;
    }
    try {
        const Table table = buildTable();
        // Both files come from the same table. The && stops at a failed level file, so the
        // playfield is then not even painted; a failure at the texture comes after the level file
        // was written.
        const bool written = writeWholeFile(kTool, folder / kLevelFile, levelFileText(table)) &&
                             writeWholeFile(kTool, folder / kPlayfieldTextureFile, encodeBitmap(paintPlayfield(table)));
        return written ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tablebuilder: %s\n", failure.what());
        return 1;
    }
}
