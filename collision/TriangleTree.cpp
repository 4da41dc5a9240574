#include "collision/TriangleTree.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

// Triangles per leaf: one per lane of its quad; few enough that a leaf's box stays
// tight, enough that the tree does not spend more on nodes than on triangles.
constexpr int kLeafSize = 4;

// Room for the nodes a walk has yet to look at: at most three per level (the siblings
// of the one it went into) of a tree of median splits over up to 2^60 triangles.
constexpr int kMaxPending = 3 * 32 + 1;

using Lanes = TriangleTree::Lanes;
using BoxLanes = TriangleTree::BoxLanes;

Lanes splat(float value) { return Lanes{value, value, value, value}; }

float smallestLane(const Lanes& lanes) { return std::min({lanes[0], lanes[1], lanes[2], lanes[3]}); }
float largestLane(const Lanes& lanes) { return std::max({lanes[0], lanes[1], lanes[2], lanes[3]}); }

// The move's numbers, each in all four lanes, made once per walk.
struct MoveLanes {
    explicit MoveLanes(const MoveBounds& move)
        : distance(splat(move.distance)), touchReach(splat(move.touchReach)),
          // A move along one axis (a height ray) fills its own grown box: the box test
          // says it all.
          clip(move.crossedAxes > 1), vertical(move.vertical) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = splat(move.low[axis]);
            high[axis] = splat(move.high[axis]);
            start[axis] = splat(move.start[axis]);
            end[axis] = splat(move.end[axis]);
            inverseStep[axis] = splat(move.inverseStep[axis]);
            crosses[axis] = move.inverseStep[axis] != 0.0f;
        }
    }

    Lanes low[3], high[3], start[3], end[3], inverseStep[3];
    Lanes distance, touchReach;
    bool crosses[3];
    bool clip;
    bool vertical;
};

// Every face, edge and corner of a triangle lies in its box: the lanes whose box the
// move's box, grown by its distance, misses.
LaneMask boxesApart(const BoxLanes& boxes, const MoveLanes& move) {
    LaneMask apart = {};
    for (int axis = 0; axis < 3; ++axis) {
        apart |= (move.low[axis] > boxes.high[axis]) | (move.high[axis] < boxes.low[axis]);
    }
    return apart;
}

// The lanes whose box, grown by the move's distance, the segment of the move does not
// pass through. A centre that keeps farther than that from the box keeps as far from
// every triangle in it, and the sweeps need it within |reach| (the distance adds a
// slack for rounding), as the plane test relies on too.
LaneMask segmentsMiss(const BoxLanes& boxes, const MoveLanes& move) {
    Lanes enter = splat(0.0f);
    Lanes leave = splat(1.0f);
    LaneMask missed = {};
    for (int axis = 0; axis < 3; ++axis) {
        // An axis the move does not cross is settled by the box test.
        if (!move.crosses[axis]) continue;
        const Lanes t0 = (boxes.low[axis] - move.distance - move.start[axis]) * move.inverseStep[axis];
        const Lanes t1 = (boxes.high[axis] + move.distance - move.start[axis]) * move.inverseStep[axis];
        const LaneMask swapped = t0 > t1;
        const Lanes first = swapped ? t1 : t0;
        const Lanes last = swapped ? t0 : t1;
        enter = enter < first ? first : enter;
        leave = last < leave ? last : leave;
        missed |= leave < enter;
    }
    return missed;
}

// The lanes a vertical move keeps too far from, seen from above, to touch a feature
// in their box: farther than verticalTouchDistance() with the largest frameError
// among the triangles in the box.
LaneMask outOfVerticalReach(const BoxLanes& boxes, const MoveLanes& move) {
    const Lanes touch = move.touchReach + boxes.frameError;
    const Lanes distance = touch < move.distance ? touch : move.distance;
    return (move.start[0] < boxes.low[0] - distance) | (move.start[0] > boxes.high[0] + distance) |
           (move.start[2] < boxes.low[2] - distance) | (move.start[2] > boxes.high[2] + distance);
}

// Every test a node's box (or a triangle's) gets: the lanes the move cannot touch.
// All lanes at once, without branches: a chain of branches that go either way at
// random cost more than the comparisons.
LaneMask boxesOutOfReach(const BoxLanes& boxes, const MoveLanes& move) {
    LaneMask apart = boxesApart(boxes, move);
    if (move.clip) apart |= segmentsMiss(boxes, move);
    if (move.vertical) apart |= outOfVerticalReach(boxes, move);
    return apart;
}

// Every feature of a triangle lies in its plane: the lanes whose plane the whole move
// keeps farther than its distance from, on one side.
LaneMask planesApart(const Lanes (&normal)[3], const Lanes& offset, const MoveLanes& move) {
    const Lanes startHeight =
        normal[0] * move.start[0] + normal[1] * move.start[1] + normal[2] * move.start[2] - offset;
    const Lanes endHeight = normal[0] * move.end[0] + normal[1] * move.end[1] + normal[2] * move.end[2] - offset;
    const Lanes below = -move.distance;
    return ((startHeight > move.distance) & (endHeight > move.distance)) |
           ((startHeight < below) & (endHeight < below));
}

void growBy(Vector3& low, Vector3& high, const Vector3& otherLow, const Vector3& otherHigh) {
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], otherLow[axis]);
        high[axis] = std::max(high[axis], otherHigh[axis]);
    }
}

float centre(const TriangleBounds& triangle, int axis) { return triangle.low[axis] + triangle.high[axis]; }

}  // namespace

void TriangleTree::build(const std::vector<TriangleBounds>& bounds) {
    quads.clear();
    leaves.clear();
    leafPlanes.clear();
    leafStart.clear();
    triangleTotal = static_cast<int>(bounds.size());
    order.resize(bounds.size());
    for (int i = 0; i < triangleTotal; ++i) order[static_cast<size_t>(i)] = i;
    top = NodeQuad{};
    if (triangleTotal > 0) top.child[0] = buildNode(bounds, 0, triangleTotal);
    leafStart.push_back(triangleTotal);  // where the last leaf ends
    leafPlanes.resize(leaves.size());
    refit(bounds);
}

// Orders order[begin .. end) about its median box centre (or the first centre past
// it that starts a leaf) along the axis where the centres spread most; returns where
// the second part starts. Full leaves: fewer of them, and no lanes standing empty in
// the cache lines a walk reads.
int TriangleTree::splitAtMedian(const std::vector<TriangleBounds>& bounds, int begin, int end) {
    const auto centreAt = [&](int i) {
        const TriangleBounds& triangle = bounds[static_cast<size_t>(order[static_cast<size_t>(i)])];
        return Vector3{centre(triangle, 0), centre(triangle, 1), centre(triangle, 2)};
    };
    Vector3 low = centreAt(begin);
    Vector3 high = low;
    for (int i = begin; i < end; ++i) {
        const Vector3 c = centreAt(i);
        growBy(low, high, c, c);
    }
    const Vector3 spread = high - low;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // The first part a whole number of leaves: every leaf is full but the last one.
    const int middle = begin + kLeafSize * ((end - begin + 2 * kLeafSize - 1) / (2 * kLeafSize));
    std::nth_element(order.begin() + begin, order.begin() + middle, order.begin() + end, [&](int a, int b) {
        return centre(bounds[static_cast<size_t>(a)], axis) < centre(bounds[static_cast<size_t>(b)], axis);
    });
    return middle;
}

// Lays out the node over order[begin .. end) and those below it: split in two, and
// each half in two again unless it is a leaf. Their boxes are fitted afterwards
// (refit), once the order is final. Leaves come in the order of their triangles.
std::uint32_t TriangleTree::buildNode(const std::vector<TriangleBounds>& bounds, int begin, int end) {
    if (end - begin <= kLeafSize) {
        leafStart.push_back(begin);
        leaves.emplace_back();
        return leafChild(static_cast<int>(leaves.size()) - 1);
    }
    const int middle = splitAtMedian(bounds, begin, end);
    int cuts[5];
    int parts = 0;
    cuts[0] = begin;
    for (const auto& [from, to] : {std::pair{begin, middle}, std::pair{middle, end}}) {
        if (to - from > kLeafSize) cuts[++parts] = splitAtMedian(bounds, from, to);
        cuts[++parts] = to;
    }

    const int quad = static_cast<int>(quads.size());
    quads.emplace_back();
    for (int k = 0; k < parts; ++k) {
        const std::uint32_t child = buildNode(bounds, cuts[k], cuts[k + 1]);  // may move `quads`
        quads[static_cast<size_t>(quad)].child[k] = child;
    }
    return innerChild(quad);
}

void TriangleTree::gatherLeaves(const std::vector<TriangleBounds>& bounds) {
    for (size_t leaf = 0; leaf < leaves.size(); ++leaf) {
        TriangleQuad& lanes = leaves[leaf];
        PlaneQuad& planes = leafPlanes[leaf];
        lanes = TriangleQuad{};
        planes = PlaneQuad{};
        for (int at = leafStart[leaf]; at < leafStart[leaf + 1]; ++at) {
            const int lane = at - leafStart[leaf];
            const int i = order[static_cast<size_t>(at)];
            const TriangleBounds& triangle = bounds[static_cast<size_t>(i)];
            for (int axis = 0; axis < 3; ++axis) {
                lanes.boxes.low[axis][lane] = triangle.low[axis];
                lanes.boxes.high[axis][lane] = triangle.high[axis];
                planes.normal[axis][lane] = triangle.normal[axis];
            }
            lanes.boxes.frameError[lane] = triangle.frameError;
            planes.offset[lane] = triangle.offset;
            lanes.index[lane] = triangle.degenerate ? -1 : i;
        }
    }
}

void TriangleTree::fitChild(std::uint32_t child, BoxLanes& into, int lane) const {
    const size_t at = child >> 1;
    const BoxLanes& below = (child & kLeafFlag) != 0 ? leaves[at].boxes : quads[at].boxes;
    for (int axis = 0; axis < 3; ++axis) {
        into.low[axis][lane] = smallestLane(below.low[axis]);
        into.high[axis][lane] = largestLane(below.high[axis]);
    }
    into.frameError[lane] = largestLane(below.frameError);
}

void TriangleTree::refit(const std::vector<TriangleBounds>& bounds) {
    gatherLeaves(bounds);
    if (triangleTotal == 0) return;
    // A quad's children's quads come after it: walking backwards fits them first.
    for (auto quad = quads.rbegin(); quad != quads.rend(); ++quad) {
        for (int lane = 0; lane < 4; ++lane) {
            if (quad->child[lane] != kUnusedChild) fitChild(quad->child[lane], quad->boxes, lane);
        }
    }
    fitChild(top.child[0], top.boxes, 0);
}

void TriangleTree::collect(const MoveBounds& move, std::vector<int>& found) const {
    // Contract (checked in debug builds): room for every triangle, so nothing allocates.
    assert(found.capacity() >= static_cast<size_t>(triangleTotal));
    found.clear();
    const MoveLanes lanes(move);
    // Children whose box the move meets, not yet looked into.
    std::uint32_t pending[kMaxPending];
    int depth = 0;
    const auto pushMeeting = [&](const NodeQuad& quad) {
        const LaneMask apart = boxesOutOfReach(quad.boxes, lanes);
        // A branch per lane, and the child read from where it lies: the processor
        // guesses the branches and starts on the children's memory before the boxes
        // are in, which a child picked out by the mask's bits (a data dependence) would
        // have to wait for. The walk waits on memory more than on anything else.
        for (int lane = 0; lane < 4; ++lane) {
            if (apart[lane] == 0 && quad.child[lane] != kUnusedChild) pending[depth++] = quad.child[lane];
        }
    };
    pushMeeting(top);
    while (depth > 0) {
        const std::uint32_t child = pending[--depth];
        if ((child & kLeafFlag) == 0) {
            pushMeeting(quads[child >> 1]);
            continue;
        }
        const size_t at = child >> 1;
        const TriangleQuad& leaf = leaves[at];
        LaneMask apart = boxesOutOfReach(leaf.boxes, lanes);
        if (!move.vertical) apart |= planesApart(leafPlanes[at].normal, leafPlanes[at].offset, lanes);
        for (unsigned kept = laneBits(~apart); kept != 0; kept &= kept - 1) {
            const int i = leaf.index[__builtin_ctz(kept)];
            if (i >= 0) found.push_back(i);
        }
    }
    std::sort(found.begin(), found.end());
}
