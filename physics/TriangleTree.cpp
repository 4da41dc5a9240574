#include "physics/TriangleTree.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Triangles per leaf: few enough that a leaf's box stays tight, enough that the tree
// does not spend more on nodes than on triangles.
constexpr int kLeafSize = 4;
static_assert(kLeafSize <= 7, "a leaf's count has three bits");

// Room for the nodes a walk has yet to look at: at most three per level (the siblings
// of the one it went into) of a tree of median splits over up to 2^60 triangles.
constexpr int kMaxPending = 3 * 32 + 1;

bool boxesMeet(const Vector3& low, const Vector3& high, const MoveBounds& move) {
    // The same comparisons, in the same sense, as the box test of mayTouch(); all six
    // at once (| rather than ||), as a chain of branches that go either way at random
    // cost more than the comparisons.
    return !((move.low.x > high.x) | (move.high.x < low.x) | (move.low.y > high.y) | (move.high.y < low.y) |
             (move.low.z > high.z) | (move.high.z < low.z));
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

// A move along one axis (a height ray) fills its own grown box: the box test says it all.
bool clipMatters(const MoveBounds& move) { return move.crossedAxes > 1; }

bool boxMeets(const Vector3& low, const Vector3& high, const MoveBounds& move) {
    return boxesMeet(low, high, move) && (!clipMatters(move) || segmentMeets(low, high, move));
}

float centre(const TriangleBounds& triangle, int axis) { return triangle.low[axis] + triangle.high[axis]; }

}  // namespace

void TriangleTree::build(const std::vector<TriangleBounds>& bounds) {
    quads.clear();
    order.resize(bounds.size());
    for (int i = 0; i < static_cast<int>(order.size()); ++i) order[static_cast<size_t>(i)] = i;
    root = bounds.empty() ? Node{} : buildNode(bounds, 0, static_cast<int>(bounds.size()));
    refit(bounds);
}

// Orders order[begin .. end) about its median box centre along the axis where the
// centres spread most; returns the middle.
int TriangleTree::splitAtMedian(const std::vector<TriangleBounds>& bounds, int begin, int end) {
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
    return middle;
}

// Lays out the node over order[begin .. end) and those below it: split in two, and
// each half in two again unless it is a leaf. Their boxes are fitted afterwards
// (refit), once the order is final.
TriangleTree::Node TriangleTree::buildNode(const std::vector<TriangleBounds>& bounds, int begin, int end) {
    if (end - begin <= kLeafSize) return Node::leaf(begin, end - begin);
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
        const Node child = buildNode(bounds, cuts[k], cuts[k + 1]);  // may move `quads`
        quads[static_cast<size_t>(quad)].child[k] = child;
    }
    return Node::inner(quad);
}

TriangleTree::Node TriangleTree::Node::leaf(int first, int count) {
    Node node;
    node.packed = static_cast<std::uint32_t>(first) << kCountBits | static_cast<std::uint32_t>(count);
    return node;
}

TriangleTree::Node TriangleTree::Node::inner(int quad) { return leaf(quad, 0); }

TriangleTree::Node TriangleTree::Node::unused() {
    // Below every box and above it at once: every comparison with a move says apart,
    // and a parent's box grown by it stays as it was.
    constexpr float kFar = std::numeric_limits<float>::infinity();
    Node node;
    node.low = {kFar, kFar, kFar};
    node.high = {-kFar, -kFar, -kFar};
    node.packed = ~std::uint32_t{0};
    return node;
}

bool TriangleTree::Node::isUnused() const { return packed == ~std::uint32_t{0}; }

void TriangleTree::gatherBounds(const std::vector<TriangleBounds>& bounds) {
    leafBounds.resize(order.size());  // the same size at every refit: no allocation then
    for (size_t k = 0; k < order.size(); ++k) leafBounds[k] = bounds[static_cast<size_t>(order[k])];
}

void TriangleTree::fitLeaf(Node& node) const {
    const auto first = static_cast<size_t>(node.first());
    node.low = leafBounds[first].low;
    node.high = leafBounds[first].high;
    node.frameError = 0.0f;
    for (size_t k = first; k < first + static_cast<size_t>(node.count()); ++k) {
        growBy(node.low, node.high, leafBounds[k].low, leafBounds[k].high);
        node.frameError = std::max(node.frameError, leafBounds[k].frameError);
    }
}

// A leaf from its triangles, an inner node from its children (fitted already).
void TriangleTree::fitNode(Node& node) const {
    if (node.count() > 0) {
        fitLeaf(node);
        return;
    }
    const NodeQuad& children = quads[static_cast<size_t>(node.first())];
    node.low = children.child[0].low;  // the first child is always in use
    node.high = children.child[0].high;
    node.frameError = 0.0f;
    for (const Node& child : children.child) {
        growBy(node.low, node.high, child.low, child.high);
        node.frameError = std::max(node.frameError, child.frameError);
    }
}

void TriangleTree::refit(const std::vector<TriangleBounds>& bounds) {
    gatherBounds(bounds);
    if (order.empty()) return;
    // A quad's children's quads come after it: walking backwards fits them first.
    for (auto quad = quads.rbegin(); quad != quads.rend(); ++quad) {
        for (Node& child : quad->child) {
            if (!child.isUnused()) fitNode(child);
        }
    }
    fitNode(root);
}

void TriangleTree::collect(const MoveBounds& move, std::vector<int>& found) const {
    found.clear();
    const auto meets = [&](const Node& node) {
        return boxMeets(node.low, node.high, move) &&
               (!move.vertical || verticalMoveMayTouch(node.low, node.high, node.frameError, move));
    };
    if (order.empty() || !meets(root)) return;
    // Nodes whose box the move meets, their children not yet looked at.
    const Node* pending[kMaxPending];
    int depth = 0;
    pending[depth++] = &root;
    while (depth > 0) {
        const Node& node = *pending[--depth];
        if (node.count() == 0) {
            for (const Node& child : quads[static_cast<size_t>(node.first())].child) {
                if (meets(child)) pending[depth++] = &child;
            }
            continue;
        }
        const auto first = static_cast<size_t>(node.first());
        for (size_t k = first; k < first + static_cast<size_t>(node.count()); ++k) {
            const TriangleBounds& triangle = leafBounds[k];
            if (!triangle.degenerate && mayTouch(triangle, move) &&
                (!clipMatters(move) || segmentMeets(triangle.low, triangle.high, move)) &&
                (!move.vertical || verticalMoveMayTouch(triangle.low, triangle.high, triangle.frameError, move))) {
                found.push_back(order[k]);
            }
        }
    }
    std::sort(found.begin(), found.end());
}
