#include "table/Level.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/DebugChannel.h"
#include "platform/Process.h"
#include "platform/RegularFile.h"
#include "platform/StandardError.h"
#include "table/LevelReader.h"
#include "table/TableFrame.h"

namespace {

// The flippers' turning points are part of the table's frame, not of the level file:
// pivot (the turning axis passes through its x and z), tip at the arm's free end, and
// the centre a struck ball is sent away from.
struct FlipperPoints {
    Vector3 pivot;
    Vector3 tip;
    Vector3 strikeCentre;
};
constexpr FlipperPoints kLeftFlipperPoints = {table_frame::kLeftPivot, table_frame::kLeftTip,
                                              table_frame::kLeftStrikeCentre};
constexpr FlipperPoints kRightFlipperPoints = {table_frame::kRightPivot, table_frame::kRightTip,
                                               table_frame::kRightStrikeCentre};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

TriangleList makeTriangles(const MeshDescription& mesh) {
    TriangleList triangles;
    triangles.reserve(mesh.triangles.size());
    for (const auto& corners : mesh.triangles) {
        triangles.push_back(std::make_unique<Triangle>(mesh.vertices[corners[0]], mesh.vertices[corners[1]],
                                                       mesh.vertices[corners[2]]));
    }
    return triangles;
}

std::unique_ptr<FlipperMesh> makeFlipper(TriangleList triangles, Material* material, std::string name, int number,
                                         const FlipperPoints& points) {
    return std::make_unique<FlipperMesh>(std::move(triangles), material, std::move(name), number, points.pivot,
                                         points.tip, points.strikeCentre);
}

// The mesh of the description's kind; the reader has checked every index in it.
std::unique_ptr<Mesh> makeMesh(MeshDescription& mesh, Material* material, int number) {
    TriangleList triangles = makeTriangles(mesh);
    std::string name = std::move(mesh.name);
    switch (mesh.kind) {
    case MeshKind::Plain: return std::make_unique<Mesh>(std::move(triangles), material, std::move(name), number);
    case MeshKind::RightFlipper:
        return makeFlipper(std::move(triangles), material, std::move(name), number, kRightFlipperPoints);
    case MeshKind::LeftFlipper:
        return makeFlipper(std::move(triangles), material, std::move(name), number, kLeftFlipperPoints);
    case MeshKind::Bumper: return std::make_unique<BumperMesh>(std::move(triangles), material, std::move(name), number);
    case MeshKind::Ramp: return std::make_unique<RampMesh>(std::move(triangles), material, std::move(name), number);
    case MeshKind::Launcher:
        return std::make_unique<LauncherMesh>(std::move(triangles), material, std::move(name), number);
    case MeshKind::Hole: return std::make_unique<HoleMesh>(std::move(triangles), material, std::move(name), number);
    case MeshKind::Orientation:
        return std::make_unique<OrientationMesh>(std::move(triangles), material, std::move(name), number);
    }
    return nullptr;
}

}  // namespace

bool Level::load(const char* fileName) {
    LevelReadResult result;
    {
        // A directory, FIFO or device in the level's place is refused unread.
        RegularFile level;
        if (level.open(fileName) != FileOpen::opened) {
            printStandardError("Error: : %s\n", level.problem().c_str());
            return false;
        }
        const int descriptor = level.release();
        const std::unique_ptr<std::FILE, FileCloser> file(fdopen(descriptor, "r"));
        if (file == nullptr) {
            close(descriptor);
            printStandardError("Error: : %s\n", std::strerror(errno));
            return false;
        }
        result = readLevel(file.get());
    }
    if (result.verdict == LevelVerdict::Fatal) {
        debugWrite(result.message.c_str());
        exitFatal();
    }
    if (result.verdict == LevelVerdict::LoadFailure) {
        debugWrite(result.message.c_str());
        return false;
    }

    LevelDescription& level = result.level;
    *this = Level{};
    // The materials first, and never resized afterwards: the meshes point into them.
    materials = std::move(level.materials);
    for (std::size_t i = 0; i < level.meshes.size(); ++i) {
        MeshDescription& mesh = level.meshes[i];
        Material* material = mesh.materialNumber < 0 ? nullptr : &materials[mesh.materialNumber];
        meshes.push_back(makeMesh(mesh, material, static_cast<int>(i)));
    }
    // The reader recorded each special mesh under the kind it made it: the casts hold.
    leftFlipper = static_cast<FlipperMesh*>(meshes[level.leftFlipper].get());
    rightFlipper = static_cast<FlipperMesh*>(meshes[level.rightFlipper].get());
    orientation = static_cast<OrientationMesh*>(meshes[level.orientation].get());
    launcher = static_cast<LauncherMesh*>(meshes[level.launcher].get());
    return true;
}
