#pragma once
// TriangleTree: a bounding-volume hierarchy over the triangles of one mesh, so that a
// query only looks at the triangles near its move instead of at all of them. Every
// node's box is the exact (component-wise min/max) union of the triangle boxes below
// it, so a move box that misses a node's box misses every triangle box below it by the
// very same float comparison: the tree finds exactly the triangles that a scan of all
// triangle boxes would find (for a vertical move, less those verticalMoveMayTouch()
// proves out of reach), and hands them over in ascending order so that the sweeps
// and their order-dependent sums run as in a scan of the whole mesh.

#include <cstdint>
#include <vector>

#include "physics/MeshCollision.h"

class TriangleTree {
public:
    // Builds the tree over the triangles' bounds (median splits along the widest
    // spread of the box centres). Allocates; done when a mesh is made.
    void build(const std::vector<TriangleBounds>& bounds);
    // Recomputes every node box from the triangles' bounds after they moved, keeping
    // the tree's shape. Allocates nothing. The bounds must be as many as at build().
    void refit(const std::vector<TriangleBounds>& bounds);

    // The number of triangles the tree was built over.
    int triangleCount() const { return static_cast<int>(order.size()); }

    // Replaces the contents of `found` with the indices, ascending, of every triangle
    // that mayTouch() keeps for the move (and, for a vertical move, that
    // verticalMoveMayTouch() keeps too). `found` must have room for triangleCount()
    // indices: then nothing is allocated.
    void collect(const MoveBounds& move, std::vector<int>& found) const;

private:
    // A leaf's triangle count takes the low bits of a node's packed field; the rest
    // holds its first triangle (or its quad), up to 2^29.
    static constexpr unsigned kCountBits = 3;
    static constexpr std::uint32_t kCountMask = (1u << kCountBits) - 1;

    // A leaf holds count() > 0 triangles, order[first() .. first() + count()). An inner
    // node (count() 0) has its two to four children side by side in quads[first()].
    struct Node {
        Vector3 low;
        Vector3 high;
        float frameError = 0.0f;  // the largest TriangleBounds::frameError below it
        std::uint32_t packed = 0;  // first() << kCountBits | count()

        static Node leaf(int first, int count);
        static Node inner(int quad);
        static Node unused();  // a box no move meets
        bool isUnused() const;
        int first() const { return static_cast<int>(packed >> kCountBits); }
        int count() const { return static_cast<int>(packed & kCountMask); }
    };
    // The children of one node, side by side in two cache lines: a walk looks at all
    // of them, and waits for memory once per level of four-way splits rather than
    // once per two-way split.
    struct alignas(64) NodeQuad {
        Node child[4] = {Node::unused(), Node::unused(), Node::unused(), Node::unused()};
    };

    Node buildNode(const std::vector<TriangleBounds>& bounds, int begin, int end);
    int splitAtMedian(const std::vector<TriangleBounds>& bounds, int begin, int end);
    void fitLeaf(Node& node) const;
    void fitNode(Node& node) const;
    // Copies the triangles' bounds into leaf order.
    void gatherBounds(const std::vector<TriangleBounds>& bounds);

    Node root;
    std::vector<NodeQuad> quads;  // a node's quad comes before its children's quads
    std::vector<int> order;       // triangle indices, grouped by leaf
    // bounds[order[k]] at k: a leaf's triangles lie side by side in memory, so a walk
    // does not jump about the mesh's own array (cache misses were most of its time).
    std::vector<TriangleBounds> leafBounds;
};
