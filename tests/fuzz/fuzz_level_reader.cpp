// Feeds arbitrary bytes to the level reader. Besides the sanitizers' checks, a
// description the reader accepts must be one the loader can build without further
// checks: every vertex index inside its mesh, every material number inside the
// material list, and all special meshes present with the right kinds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/DebugChannel.h"
#include "table/LevelReader.h"

namespace {

bool hasKind(const LevelDescription& level, int number, MeshKind kind) {
    return number >= 0 && number < static_cast<int>(level.meshes.size()) && level.meshes[number].kind == kind;
}

bool isBuildable(const LevelDescription& level) {
    const int materialCount = static_cast<int>(level.materials.size());
    for (const MeshDescription& mesh : level.meshes) {
        if (mesh.vertices.empty() || mesh.triangles.empty() || mesh.materialNumber >= materialCount) return false;
        for (const auto& corners : mesh.triangles) {
            for (int corner : corners) {
                if (corner < 0 || corner >= static_cast<int>(mesh.vertices.size())) return false;
            }
        }
    }
    return materialCount > 0 && hasKind(level, level.leftFlipper, MeshKind::LeftFlipper) &&
           hasKind(level, level.rightFlipper, MeshKind::RightFlipper) &&
           hasKind(level, level.orientation, MeshKind::Orientation) &&
           hasKind(level, level.launcher, MeshKind::Launcher) && hasKind(level, level.hole, MeshKind::Hole);
}

bool isOneLine(std::string_view message) {
    return !message.empty() && message.back() == '\n' && message.find('\n') == message.size() - 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DebugCapture quiet;  // the progress lines would only slow the fuzzer down
    const LevelReadResult result = readLevelText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.verdict == LevelVerdict::Ok) {
        if (!isBuildable(result.level) || !result.message.empty()) std::abort();
    } else if (!isOneLine(result.message)) {
        std::abort();
    }
    return 0;
}
