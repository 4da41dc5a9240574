#include "physics/TriangleTree.h"

#include <algorithm>

namespace {

// Triangles per leaf: few enough that a leaf's box stays tight, enough that the tree
// does not spend more on nodes than on triangles.
constexpr int kLeafSize = 4;

// Deep enough for any tree of median splits over up to 2^60 triangles.
constexpr int kMaxDepth = 64;

bool boxesMeet(const Vector3& low, const Vector3& high, const MoveBounds& move) {
    // The same comparisons, in the same sense, as the box test of mayTouch().
    return !(move.low.x > high.x || move.high.x < low.x || move.low.y > high.y || move.high.y < low.y ||
             move.low.z > high.z || move.high.z < low.z);
}

void growBy(Vector3& low, Vector3& high, const Vector3& otherLow, const Vector3& otherHigh) {
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], otherLow[axis]);
        high[axis] = std::max(high[axis], otherHigh[axis]);
    }
}

// Does the segment of the move pass through the box grown by the move's distance? A
// centre that keeps farther than that from the box keeps as far from every triangle
// in it, and the sweeps need it within |reach| (the distance adds a slack for
// rounding), as the plane test of mayTouch() relies on too.
bool segmentMeets(const Vector3& low, const Vector3& high, const MoveBounds& move) {
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // An axis the move does not cross is settled by the box test.
        const float inverse = move.inverseStep[axis];
        if (inverse == 0.0f) continue;
        const float s = move.start[axis];
        float t0 = (low[axis] - move.distance - s) * inverse;
        float t1 = (high[axis] + move.distance - s) * inverse;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (leave < enter) return false;
    }
    return true;
}

bool boxMeets(const Vector3& low, const Vector3& high, const MoveBounds& move) {
    return boxesMeet(low, high, move) && segmentMeets(low, high, move);
}

float centre(const TriangleBounds& triangle, int axis) { return triangle.low[axis] + triangle.high[axis]; }

}  // namespace

void TriangleTree::build(const std::vector<TriangleBounds>& bounds) {
    nodes.clear();
    order.resize(bounds.size());
    for (int i = 0; i < static_cast<int>(order.size()); ++i) order[static_cast<size_t>(i)] = i;
    nodes.reserve(2 * bounds.size() / kLeafSize + 1);
    if (!bounds.empty()) buildNode(bounds, 0, static_cast<int>(bounds.size()));
    refit(bounds);
}

// Lays out the node over order[begin .. end) and those below it; their boxes are
// fitted afterwards (refit), once the order is final.
int TriangleTree::buildNode(const std::vector<TriangleBounds>& bounds, int begin, int end) {
    const int at = static_cast<int>(nodes.size());
    nodes.push_back(Node{});
    if (end - begin <= kLeafSize) {
        nodes[static_cast<size_t>(at)].first = begin;
        nodes[static_cast<size_t>(at)].count = end - begin;
        return at;
    }
    // Split at the median of the box centres along the axis where they spread most.
    Vector3 low{centre(bounds[static_cast<size_t>(order[static_cast<size_t>(begin)])], 0),
                centre(bounds[static_cast<size_t>(order[static_cast<size_t>(begin)])], 1),
                centre(bounds[static_cast<size_t>(order[static_cast<size_t>(begin)])], 2)};
    Vector3 high = low;
    for (int i = begin; i < end; ++i) {
        const TriangleBounds& triangle = bounds[static_cast<size_t>(order[static_cast<size_t>(i)])];
        const Vector3 c{centre(triangle, 0), centre(triangle, 1), centre(triangle, 2)};
        growBy(low, high, c, c);
    }
    const Vector3 spread = high - low;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const int middle = begin + (end - begin) / 2;
    std::nth_element(order.begin() + begin, order.begin() + middle, order.begin() + end, [&](int a, int b) {
        return centre(bounds[static_cast<size_t>(a)], axis) < centre(bounds[static_cast<size_t>(b)], axis);
    });

    buildNode(bounds, begin, middle);
    nodes[static_cast<size_t>(at)].first = buildNode(bounds, middle, end);
    return at;
}

void TriangleTree::gatherBounds(const std::vector<TriangleBounds>& bounds) {
    leafBounds.resize(order.size());  // the same size at every refit: no allocation then
    for (size_t k = 0; k < order.size(); ++k) leafBounds[k] = bounds[static_cast<size_t>(order[k])];
}

void TriangleTree::fitLeaf(Node& node) const {
    const auto first = static_cast<size_t>(node.first);
    node.low = leafBounds[first].low;
    node.high = leafBounds[first].high;
    for (size_t k = first; k < first + static_cast<size_t>(node.count); ++k) {
        growBy(node.low, node.high, leafBounds[k].low, leafBounds[k].high);
    }
}

void TriangleTree::refit(const std::vector<TriangleBounds>& bounds) {
    gatherBounds(bounds);
    // Children come after their parent: walking backwards fits them first.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (node->count > 0) {
            fitLeaf(*node);
            continue;
        }
        const Node& left = *(node.base());  // the node right after this one
        const Node& right = nodes[static_cast<size_t>(node->first)];
        node->low = left.low;
        node->high = left.high;
        growBy(node->low, node->high, right.low, right.high);
    }
}

void TriangleTree::collect(const MoveBounds& move, std::vector<int>& found) const {
    found.clear();
    const auto meets = [&](int at) {
        const Node& node = nodes[static_cast<size_t>(at)];
        return boxMeets(node.low, node.high, move);
    };
    if (nodes.empty() || !meets(0)) return;
    // Nodes whose box the move meets, their children not yet looked at.
    int pending[kMaxDepth];
    int depth = 0;
    pending[depth++] = 0;
    while (depth > 0) {
        const int at = pending[--depth];
        const Node& node = nodes[static_cast<size_t>(at)];
        if (node.count == 0) {
            if (meets(node.first)) pending[depth++] = node.first;
            if (meets(at + 1)) pending[depth++] = at + 1;
            continue;
        }
        const auto first = static_cast<size_t>(node.first);
        for (size_t k = first; k < first + static_cast<size_t>(node.count); ++k) {
            const TriangleBounds& triangle = leafBounds[k];
            if (!triangle.degenerate && mayTouch(triangle, move) && segmentMeets(triangle.low, triangle.high, move)) {
                found.push_back(order[k]);
            }
        }
    }
    std::sort(found.begin(), found.end());
}
