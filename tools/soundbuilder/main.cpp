// soundbuilder: synthesises every sound of the game and writes them as WAV files
// into the folder given on the command line. The same build always writes the same bytes.
//
//     soundbuilder OUTPUT_FOLDER

#include <cstdio>
#include <filesystem>

#include "tools/shared/WholeFile.h"
#include "tools/soundbuilder/Effects.h"
#include "tools/soundbuilder/WaveWriter.h"

namespace {
constexpr const char* kTool = "soundbuilder";
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundbuilder OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "soundbuilder: %s is not a folder\n", folder.string().c_str());
        return 1;
    }
    for (const BuiltSound& sound : buildSounds()) {
        if (!writeWholeFile(kTool, folder / sound.fileName, encodeWave(sound.samples))) return 1;
    }
    return 0;
}
