#include "game/Mission.h"
#include "table/TableFrame.h"

namespace {
std::unique_ptr<Trigger> bandAcrossTheTable(float zLow, float zHigh) {
    return std::make_unique<BoxTrigger>(BoundingBox({-100, -100, zLow}, {100, 100, zHigh}));
}
}  // namespace

std::unique_ptr<Mission> makeTableMission() {
    auto mission = std::make_unique<Mission>();
    mission->targets.emplace_back(bandAcrossTheTable(-4, -3), 7);
    mission->targets.emplace_back(bandAcrossTheTable(-6, -5), 6);
    mission->targets.emplace_back(bandAcrossTheTable(-8, -7), 5);
    mission->targets.emplace_back(std::make_unique<MeshIndexTrigger>(table_frame::kTargetMeshIndex), 500);
    return mission;
}
