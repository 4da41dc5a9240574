/*
 * Builds the game's mission: a box trigger per entry of kTableBands, in that order, then a
 * mesh-index trigger for the standup target, which makes it TARGET #4.
 */
#include "game/Mission.h"

std::unique_ptr<Trigger> bandTrigger(const TableBand& band) {
    return std::make_unique<BoxTrigger>(BoundingBox({-100, -100, band.zLow}, {100, 100, band.zHigh}));
}

std::unique_ptr<Mission> makeTableMission() {
    auto mission = std::make_unique<Mission>();
    for (const TableBand& band : kTableBands) mission->targets.emplace_back(bandTrigger(band), band.points);
    mission->targets.emplace_back(std::make_unique<MeshIndexTrigger>(kStandupTargetMesh), kStandupTargetPoints);
    return mission;
}
