#include "tools/tablebuilder/RampBuilder.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};

Vector3 inPlane(const PlanePoint& direction) { return {direction.x, 0.0f, direction.z}; }
}  // namespace

RampBuilder::RampBuilder(const PlanePoint& start, const PlanePoint& forward, float halfWidthOfRamp)
    : halfWidth(halfWidthOfRamp) {
    stations.push_back({start, forward});
}

void RampBuilder::straight(const PlanePoint& end, int pieces, float firstHeight, float lastHeight) {
    const PlanePoint start = stations.back().centre;
    const PlanePoint forward = directionBetween(start, end);
    for (int i = 1; i <= pieces; ++i) {
        const float along = static_cast<float>(i) / static_cast<float>(pieces);
        stations.push_back({{start.x + (end.x - start.x) * along, start.z + (end.z - start.z) * along}, forward});
        const float rise = pieces == 1 ? 0.0f : static_cast<float>(i - 1) / static_cast<float>(pieces - 1);
        treadHeights.push_back(firstHeight + (lastHeight - firstHeight) * rise);
    }
}

void RampBuilder::turnLeft(const PlanePoint& centre, float turn, int pieces, float height) {
    const PlanePoint start = stations.back().centre;
    const float radius = std::hypot(start.x - centre.x, start.z - centre.z);
    // Angles count from +x towards -z, so a left turn as the player sees it adds angle.
    const float startAngle = std::atan2(-(start.z - centre.z), start.x - centre.x);
    for (int i = 1; i <= pieces; ++i) {
        const float angle = startAngle + turn * static_cast<float>(i) / static_cast<float>(pieces);
        const PlanePoint onArc{centre.x + radius * std::cos(angle), centre.z - radius * std::sin(angle)};
        stations.push_back({onArc, {-std::sin(angle), -std::cos(angle)}});
        treadHeights.push_back(height);
    }
}

PlanePoint RampBuilder::leftEdge(const Station& station) const {
    return offsetBy(station.centre, leftOf(station.forward), halfWidth);
}

PlanePoint RampBuilder::rightEdge(const Station& station) const {
    return offsetBy(station.centre, leftOf(station.forward), -halfWidth);
}

void RampBuilder::buildSurface(MeshBuilder& surface) const {
    for (std::size_t i = 0; i < treadHeights.size(); ++i) {
        const float height = treadHeights[i];
        surface.quad(atHeight(leftEdge(stations[i]), height), atHeight(rightEdge(stations[i]), height),
                     atHeight(rightEdge(stations[i + 1]), height), atHeight(leftEdge(stations[i + 1]), height), kUp);
    }
    // Risers: the step between two treads, facing the higher one.
    for (std::size_t i = 1; i < treadHeights.size(); ++i) {
        const float below = treadHeights[i - 1];
        const float above = treadHeights[i];
        if (below == above) continue;
        const Station& station = stations[i];
        const Vector3 towardsHigher = inPlane(station.forward) * (above > below ? 1.0f : -1.0f);
        const float low = std::min(below, above);
        const float high = std::max(below, above);
        surface.quad(atHeight(leftEdge(station), low), atHeight(rightEdge(station), low),
                     atHeight(rightEdge(station), high), atHeight(leftEdge(station), high), towardsHigher);
    }
}

void RampBuilder::buildRails(MeshBuilder& rails, float railHeight, float fenceBelow) const {
    buildRail(rails, true, railHeight, fenceBelow);
    buildRail(rails, false, railHeight, fenceBelow);
}

void RampBuilder::buildRail(MeshBuilder& rails, bool leftSide, float railHeight, float fenceBelow) const {
    std::vector<PlanePoint> line;
    std::vector<float> bottoms;
    std::vector<float> tops;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        // The treads on either side of this station (one at the ends).
        const float before = treadHeights[i == 0 ? 0 : i - 1];
        const float after = treadHeights[std::min(i, treadHeights.size() - 1)];
        const float low = std::min(before, after);
        line.push_back(leftSide ? leftEdge(stations[i]) : rightEdge(stations[i]));
        bottoms.push_back(low < fenceBelow ? 0.0f : low);
        tops.push_back(std::max(before, after) + railHeight);
    }
    rails.strip(line, bottoms, tops, WallSides::both);
}
