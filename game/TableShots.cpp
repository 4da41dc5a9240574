#include "game/TableShots.h"

#include <algorithm>

#include "game/Mission.h"
#include "table/Level.h"
#include "table/MeshKinds.h"
#include "table/TableFrame.h"

namespace {
// The ramp's own layer of the height map.
constexpr int kRampLayer = 1;
// The wall that makes the bumper lane on a table that has it.
const char* const kBumperLaneGuide = "BumperLaneGuide";

constexpr Shot kBandShots[] = {Shot::band1, Shot::band2, Shot::band3};

Feature featureOfMesh(const Mesh& mesh) {
    if (mesh.index() == kStandupTargetMesh) return Feature::standupTarget;
    const auto* bumper = dynamic_cast<const BumperMesh*>(&mesh);
    if (bumper == nullptr) return Feature::none;
    return bumper->isSlingshot() ? Feature::slingshot : Feature::popBumper;
}

// The first piece of the path that hits the trigger; nullptr: none.
const Segment* firstHit(const Trigger& trigger, const StepResult& path) {
    const auto hit = std::find_if(path.segments.begin(), path.segments.end(),
                                  [&](const Segment& segment) { return trigger.isHitBy(segment); });
    return hit == path.segments.end() ? nullptr : &*hit;
}
}  // namespace

TableShots::TableShots(const BoundingBox& rampExitBox)
    : rampExit(rampExitBox), bumperLane(table_frame::kBumperLaneBox) {
    for (std::size_t band = 0; band < bands.size(); ++band) bands[band] = bandTrigger(kTableBands[band]);
}

void TableShots::bindLevel(const Level& level) {
    std::vector<Feature> byMesh;
    bool lane = false;
    for (const auto& mesh : level.meshes) {
        byMesh.push_back(featureOfMesh(*mesh));
        lane = lane || mesh->name() == kBumperLaneGuide;
    }
    bindFeatures(std::move(byMesh), lane);
}

void TableShots::bindFeatures(std::vector<Feature> byMesh, bool bumperLaneOnTable) {
    featureOf = std::move(byMesh);
    laneOnTable = bumperLaneOnTable;
    before.touched.assign(featureOf.size(), 0);
    touchedNow.assign(featureOf.size(), 0);
    clear();
}

void TableShots::clear() {
    std::fill(before.touched.begin(), before.touched.end(), 0);
    before.inBand.fill(false);
    before.inBumperLane = false;
}

const StepShots& TableShots::find(const StepResult& path, int layerBefore) {
    shots = StepShots();
    findContacts(path);
    for (std::size_t band = 0; band < bands.size(); ++band) {
        findRollInto(*bands[band], kBandShots[band], before.inBand[band], path);
    }
    if (laneOnTable) findRollInto(bumperLane, Shot::bumperLane, before.inBumperLane, path);
    if (layerBefore == kRampLayer) {
        if (const Segment* exit = firstHit(rampExit, path)) add(Shot::rampRide, exit->to);
    }
    return shots;
}

// A feature scores on the first step of a touch, each mesh once a step, and only where
// it answered the contact: a bumper that kicked, not one whose contact came in a
// cluster that had already turned the ball away.
void TableShots::findContacts(const StepResult& path) {
    std::fill(touchedNow.begin(), touchedNow.end(), 0);
    for (const Contact& contact : path.contacts) {
        const int mesh = contact.meshIndex;
        if (!contact.answered || mesh < 0 || mesh >= static_cast<int>(featureOf.size())) continue;
        if (touchedNow[mesh] != 0) continue;
        touchedNow[mesh] = 1;
        if (before.touched[mesh] != 0) continue;
        switch (featureOf[mesh]) {
        case Feature::popBumper: add(Shot::popBumper, contact.point); break;
        case Feature::slingshot: add(Shot::slingshot, contact.point); break;
        case Feature::standupTarget: add(Shot::standupTarget, contact.point); break;
        case Feature::none: break;
        }
    }
    before.touched.swap(touchedNow);
}

// An area scores when the path comes into it, not while it stays.
void TableShots::findRollInto(const Trigger& trigger, Shot shot, bool& insideBefore, const StepResult& path) {
    const Segment* hit = firstHit(trigger, path);
    if (hit != nullptr && !insideBefore) add(shot, hit->to);
    insideBefore = hit != nullptr;
}

void TableShots::add(Shot shot, const Vector3& where) {
    shots.count[shotIndex(shot)] += 1;
    shots.where[shotIndex(shot)] = where;
}
