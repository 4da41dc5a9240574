#include "tools/tablebuilder/RampBuilder.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};

Vector3 inPlane(const PlanePoint& direction) { return {direction.x, 0.0f, direction.z}; }
}  // namespace

RampBuilder::RampBuilder(const PlanePoint& start, const PlanePoint& forward, float startHalfWidth) {
    stations.push_back({start, forward, startHalfWidth});
}

namespace {
// The height of tread i of a piece (counted from 1).
float treadHeight(const RampBuilder::Treads& treads, int i) {
    const float rise = treads.pieces == 1 ? 0.0f : static_cast<float>(i - 1) / static_cast<float>(treads.pieces - 1);
    return treads.firstHeight + (treads.lastHeight - treads.firstHeight) * rise;
}

// The share of the piece laid by the end of tread i.
float shareDone(const RampBuilder::Treads& treads, int i) {
    return static_cast<float>(i) / static_cast<float>(treads.pieces);
}
}  // namespace

void RampBuilder::straight(const PlanePoint& end, const Treads& treads, float endHalfWidth) {
    const PlanePoint start = stations.back().centre;
    const float startHalfWidth = stations.back().halfWidth;
    const PlanePoint forward = directionBetween(start, end);
    for (int i = 1; i <= treads.pieces; ++i) {
        const float along = shareDone(treads, i);
        stations.push_back({{start.x + (end.x - start.x) * along, start.z + (end.z - start.z) * along},
                            forward,
                            startHalfWidth + (endHalfWidth - startHalfWidth) * along});
        treadHeights.push_back(treadHeight(treads, i));
    }
}

void RampBuilder::turnLeft(const PlanePoint& centre, float turn, const Treads& treads) {
    const PlanePoint start = stations.back().centre;
    const float halfWidth = stations.back().halfWidth;
    const float radius = std::hypot(start.x - centre.x, start.z - centre.z);
    // Angles count from +x towards -z, so a left turn as the player sees it adds angle.
    const float startAngle = std::atan2(-(start.z - centre.z), start.x - centre.x);
    for (int i = 1; i <= treads.pieces; ++i) {
        const float along = shareDone(treads, i);
        const float angle = startAngle + turn * along;
        const PlanePoint onArc{centre.x + radius * std::cos(angle), centre.z - radius * std::sin(angle)};
        stations.push_back({onArc, {-std::sin(angle), -std::cos(angle)}, halfWidth});
        treadHeights.push_back(treadHeight(treads, i));
    }
}

PlanePoint RampBuilder::leftEdge(const Station& station) const {
    return offsetBy(station.centre, leftOf(station.forward), station.halfWidth);
}

PlanePoint RampBuilder::rightEdge(const Station& station) const {
    return offsetBy(station.centre, leftOf(station.forward), -station.halfWidth);
}

void RampBuilder::buildSurface(MeshBuilder& surface, float lowHeight) const {
    for (std::size_t i = 0; i < treadHeights.size(); ++i) {
        const float height = treadHeights[i];
        surface.quad(atHeight(leftEdge(stations[i]), height), atHeight(rightEdge(stations[i]), height),
                     atHeight(rightEdge(stations[i + 1]), height), atHeight(leftEdge(stations[i + 1]), height), kUp);
    }
    // Risers: the step between two treads, facing the higher one.
    for (std::size_t i = 1; i < treadHeights.size(); ++i) {
        const float below = treadHeights[i - 1];
        const float above = treadHeights[i];
        if (below == above || std::min(below, above) < lowHeight) continue;
        const Station& station = stations[i];
        const Vector3 towardsHigher = inPlane(station.forward) * (above > below ? 1.0f : -1.0f);
        const float low = std::min(below, above);
        const float high = std::max(below, above);
        surface.quad(atHeight(leftEdge(station), low), atHeight(rightEdge(station), low),
                     atHeight(rightEdge(station), high), atHeight(leftEdge(station), high), towardsHigher);
    }
}

void RampBuilder::buildRails(MeshBuilder& rails, const Rails& layout) const {
    buildRail(rails, true, layout);
    buildRail(rails, false, layout);
}

void RampBuilder::buildRail(MeshBuilder& rails, bool leftSide, const Rails& layout) const {
    // Per station: where the rail runs, and the treads on either side of it (one at
    // the ramp's ends).
    const std::size_t count = stations.size();
    std::vector<PlanePoint> line;
    std::vector<float> lowTread;
    std::vector<float> highTread;
    for (std::size_t i = 0; i < count; ++i) {
        const float before = treadHeights[i == 0 ? 0 : i - 1];
        const float after = treadHeights[std::min(i, treadHeights.size() - 1)];
        line.push_back(leftSide ? leftEdge(stations[i]) : rightEdge(stations[i]));
        lowTread.push_back(std::min(before, after));
        highTread.push_back(std::max(before, after));
    }
    const auto fencedAt = [&](std::size_t i) { return i <= layout.fencedTreads || lowTread[i] < layout.lowHeight; };
    // The rail is laid in runs: along low treads a fence from the floor up, elsewhere
    // a rail whose bottom follows the treads, reaching one station into the fences on
    // either side so that the rail has no gap. Each run ends in a point, so a ball on
    // the floor that runs along under a high rail into a fence is turned aside.
    std::size_t first = 0;
    while (first + 1 < count) {
        const bool fence = fencedAt(first);
        std::size_t end = first;
        while (end + 1 < count && fencedAt(end + 1) == fence) ++end;
        const std::size_t from = fence ? first : (first == 0 ? 0 : first - 1);
        const std::size_t to = fence ? std::max(end, first + 1) : std::min(end + 1, count - 1);
        std::vector<PlanePoint> runLine;
        std::vector<float> bottoms;
        std::vector<float> tops;
        if (from == 0) {
            // The first run starts at the flare's foot, a fence as high as at the start.
            runLine.push_back(leftSide ? layout.leftFlareFoot : layout.rightFlareFoot);
            bottoms.push_back(0.0f);
            tops.push_back(highTread[0] + layout.height);
        }
        for (std::size_t i = from; i <= to; ++i) {
            runLine.push_back(line[i]);
            bottoms.push_back(fence ? 0.0f : lowTread[i]);
            tops.push_back(highTread[i] + layout.height);
        }
        // No top: the ball never reaches it, and the height map must not see the
        // rails. A bottom, where the rail is lifted: it faces a ball under the rail.
        rails.slab(runLine, layout.thickness, bottoms, tops, {.top = false, .bottom = !fence});
        first = end + 1;
    }
}
