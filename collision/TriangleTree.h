#pragma once
// TriangleTree: a bounding-volume hierarchy over the triangles of one mesh, so that a
// query only looks at the triangles near its move instead of at all of them. Every
// node's box is the exact (component-wise min/max) union of the triangle boxes below
// it, so a move box that misses a node's box misses every triangle box below it by the
// very same float comparison: the tree finds exactly the triangles that a scan of all
// triangle boxes would find (less those out of reach of the move's distance, by their
// plane or, for a vertical move, seen from above), and hands them over in ascending
// order so that the sweeps and their order-dependent sums run as in a scan of the
// whole mesh. Every test only ever leaves out triangles whose seven sweeps would all
// answer 1.0.

#include <cstdint>
#include <limits>
#include <vector>

#include "collision/FloatLanes.h"
#include "collision/MeshCollision.h"

class TriangleTree {
public:
    // Builds the tree over the triangles' bounds (splits at the median, or just past
    // it, along the widest spread of the box centres). Allocates; done when a mesh is
    // made.
    void build(const std::vector<TriangleBounds>& bounds);
    // Recomputes every node box from the triangles' bounds after they moved, keeping
    // the tree's shape. Allocates nothing. The bounds must be as many as at build().
    void refit(const std::vector<TriangleBounds>& bounds);

    // The number of triangles the tree was built over.
    int triangleCount() const { return triangleTotal; }

    // Replaces the contents of `found` with the indices, ascending, of every triangle
    // whose box the move's box (grown by its distance) meets, whose plane it comes
    // within that distance of, and, for a move across more than one axis, whose grown
    // box the move's segment passes through. A vertical move must also come within
    // verticalTouchDistance() of the box seen from above, and its plane test is left
    // out: a height ray runs through the plane of nearly every triangle it comes
    // near, and a wall's plane that it keeps away from it keeps as far from seen from
    // above, where featuresNearVerticalMove() leaves out all the wall's features. A
    // triangle kept for nothing answers 1.0 from its sweeps, as in the full scan.
    // `found` must have room for triangleCount() indices: then nothing is allocated.
    void collect(const MoveBounds& move, std::vector<int>& found) const;

    // The walk tests a node's four children, or a leaf's four triangles, in one go.
    using Lanes = FloatLanes;

    // Four boxes, one per lane, with the largest TriangleBounds::frameError in each.
    // A lane left as made has a box below every box and above it at once: every
    // comparison with a move says apart, and a parent's box grown by it stays as it was.
    struct BoxLanes {
        static constexpr float kFar = std::numeric_limits<float>::infinity();
        Lanes low[3] = {Lanes{kFar, kFar, kFar, kFar}, Lanes{kFar, kFar, kFar, kFar}, Lanes{kFar, kFar, kFar, kFar}};
        Lanes high[3] = {-Lanes{kFar, kFar, kFar, kFar}, -Lanes{kFar, kFar, kFar, kFar}, -Lanes{kFar, kFar, kFar, kFar}};
        Lanes frameError = {};
    };

private:
    // The reference to a child: a quad of nodes (inner) or a leaf's triangle quad.
    static constexpr std::uint32_t kLeafFlag = 1u;
    static constexpr std::uint32_t kUnusedChild = ~std::uint32_t{0};
    static std::uint32_t innerChild(int quad) { return static_cast<std::uint32_t>(quad) << 1; }
    static std::uint32_t leafChild(int leaf) { return static_cast<std::uint32_t>(leaf) << 1 | kLeafFlag; }

    // The children of one node, side by side in two cache lines: a walk looks at all
    // of them, and waits for memory once per level of four-way splits rather than
    // once per two-way split. A lane not in use has a box no move meets.
    struct alignas(64) NodeQuad {
        BoxLanes boxes;
        std::uint32_t child[4] = {kUnusedChild, kUnusedChild, kUnusedChild, kUnusedChild};
    };
    // A leaf's up to four triangles, their boxes side by side in two cache lines, in
    // the order of `order` (a walk does not jump about the mesh's own arrays: cache
    // misses were most of its time). `index` is the triangle's, or -1 for a lane not
    // in use or a degenerate triangle (never swept); an unused lane's box meets no move.
    struct alignas(64) TriangleQuad {
        BoxLanes boxes;
        std::int32_t index[4] = {-1, -1, -1, -1};
    };
    // The planes of a leaf's triangles, lane by lane, in a cache line of their own: a
    // vertical move does without them (see collect()).
    struct alignas(64) PlaneQuad {
        Lanes normal[3] = {};
        Lanes offset = {};
    };

    std::uint32_t buildNode(const std::vector<TriangleBounds>& bounds, int begin, int end);
    int splitAtMedian(const std::vector<TriangleBounds>& bounds, int begin, int end);
    // Copies the triangles' bounds into the leaves' lanes.
    void gatherLeaves(const std::vector<TriangleBounds>& bounds);
    // The box around everything below a child, from its quad or leaf (fitted already).
    void fitChild(std::uint32_t child, BoxLanes& into, int lane) const;

    int triangleTotal = 0;
    NodeQuad top;                    // lane 0 holds the root (the other lanes are unused)
    std::vector<NodeQuad> quads;     // a node's quad comes before its children's quads
    std::vector<TriangleQuad> leaves;
    std::vector<PlaneQuad> leafPlanes;  // one per leaf
    // Triangle indices, grouped by leaf: leaf k holds order[leafStart[k] ..
    // leafStart[k + 1]) in its lanes.
    std::vector<int> order;
    std::vector<int> leafStart;
};
