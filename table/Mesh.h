#pragma once
// Mesh: one triangle mesh of the table. Its kind (plain, bumper, ramp, launcher,
// hole, orientation, flipper) replaces some of the virtual operations. Every mesh
// owns its triangles and copies their collision records into flat arrays, with an
// axis-aligned box around all corners for a cheap pre-test and a tree of boxes over
// the triangles (collision/TriangleTree.h) so that a query looks only at those near it.
//
// Its members live in Mesh.cpp, MeshCollide.cpp (the collision query) and
// MeshDraw.cpp (drawing and the display list), which only the window's library
// builds: a program with no window has draw() and deleteGeometryList() from
// headless/HeadlessDrawing.cpp, where they draw and delete nothing.

#include <memory>
#include <string>
#include <vector>

#include "collision/CollisionInfo.h"
#include "collision/CollisionRecords.h"
#include "collision/MeshCollision.h"
#include "collision/TriangleTree.h"
#include "math/Vector3.h"
#include "table/Material.h"
#include "table/StepResult.h"
#include "table/Triangle.h"

using TriangleList = std::vector<std::unique_ptr<Triangle>>;

class Mesh {
public:
    // Takes the triangles; `material` points into the level's materials (or is null).
    // Builds the collision arrays, then the box.
    Mesh(TriangleList triangles, Material* material, std::string name, int index);
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // When does a sphere of `radius` moving from start to end first touch this mesh,
    // and with which normal? t = 1.0 means never. The query and its helpers below are
    // in MeshCollide.cpp.
    virtual CollisionInfo collide(const Vector3& start, const Vector3& end, float radius) const;
    // The same query without the tree and the per-triangle quick reject (box and plane):
    // every face, edge and corner is swept. collide() answers bit for bit the same; this
    // is its reference.
    CollisionInfo collideExhaustive(const Vector3& start, const Vector3& end, float radius) const;

    // The ball's velocity after touching this mesh; the base is the damped reflection.
    virtual Vector3 respond(const Vector3& position, const Vector3& target, const Vector3& velocity,
                            const Vector3& normal, float remaining, float fraction, StepResult& result);

    // Sets the material (or white) and draws every triangle with its normal, through a
    // display list compiled at the first draw and again after the triangles moved: one
    // call per mesh and frame. A material's texture, once loaded, shows on the mesh
    // as painted on its box seen from above (see showTextureOnBox).
    virtual void draw();

    // Binds the texture and has GL give every corner texture coordinates from its x
    // and z: the image spans the mesh's box seen from above, x across and z up the
    // table. The texture's own mode (replace) then shows its colours as they are.
    // endTexture() turns texturing off again.
    void showTextureOnBox(int texture) const;
    static void endTexture();

    // Box pre-test of collide(): the segment against the box grown by 0.211.
    virtual bool mayHit(const Vector3& start, const Vector3& end) const;

    // The distance from p to the nearest triangle of the mesh (its corners as they are
    // now) whenever that is within `reach`; farther, some distance beyond reach. It
    // measures only the triangles the tree finds within reach (and those it leaves out
    // for having no area), so a point far from most of a big mesh costs little.
    float distanceWithin(const Vector3& p, float reach) const;

    // Rebuilds the flat face, edge and vertex arrays from the triangles (and has the
    // next draw compile them anew).
    void rebuildCollisionArrays();
    void computeBox();
    Vector3 firstTriangleNormal() const;

    int index() const { return meshIndex; }
    const std::string& name() const { return meshName; }
    Material* material() const { return meshMaterial; }
    int triangleCount() const { return static_cast<int>(triangles.size()); }
    // Triangle i with its frames up to date.
    const Triangle& triangle(int i) const;
    const Vector3& boxMin() const { return lowCorner; }
    const Vector3& boxMax() const { return highCorner; }
    // The flat arrays, every frame up to date.
    const std::vector<FaceRecord>& faces() const;
    const std::vector<EdgeRecord>& edges() const;
    const std::vector<VertexRecord>& vertices() const { return vertexRecords; }

protected:
    // After the triangles' corners and normals moved (a turning flipper): the vertex
    // records, the bounds and the tree follow at once, and the next draw compiles the
    // triangles anew. Each triangle's frames are rebuilt when a query, or a reader of
    // them, first needs them: a turn far from the ball builds none. A frame is built
    // from the corners alone, so it comes out the same whenever it is built.
    void cornersMoved();

    TriangleList triangles;

private:
    enum class QuickReject { on, off };
    // One query in progress: its move and the earliest contact of each kind so far.
    struct TriangleSweep {
        Vector3 start, end, motion;
        float radius;
        EarliestContact faces, edges, corners;
    };
    CollisionInfo sweepTriangles(const Vector3& start, const Vector3& end, float radius, QuickReject reject) const;
    // Of the seven features of triangle i (kept by the quick reject), those that can
    // answer the move with a contact; the rest would answer 1.0. approach = the
    // triangle's normal . the motion.
    unsigned reachableFeatures(int i, const MoveBounds& move, float approach) const;
    // The given features (bits, see MeshCollision.h) of triangle i, added to the sweep.
    void sweepTriangle(int i, TriangleSweep& sweep, float approach, unsigned features) const;
    // The triangles through the display list, compiled first when they are new or moved.
    void drawTriangles();
    // Deletes the display list, if a draw made one (for the destructor).
    void deleteGeometryList();

    // Rebuilds triangle i's frames if its corners moved since; is it one to sweep?
    bool readyToSweep(int i) const;
    void refreshFrames(int i) const;
    void refreshAllFrames() const;
    // Lists the triangles the tree, just fitted, leaves out.
    void noteUnswept();

    Material* meshMaterial;
    int meshIndex;
    std::string meshName;
    // The frames are rebuilt on demand (cornersMoved), also inside const queries: the
    // game is single-threaded, and a query answers as if they had been rebuilt at once.
    mutable std::vector<FaceRecord> faceRecords;     // one per triangle
    mutable std::vector<EdgeRecord> edgeRecords;     // three per triangle: V0->V1, V2->V1, V2->V0
    std::vector<VertexRecord> vertexRecords;         // three per triangle: V0, V1, V2
    // One per triangle, rebuilt with the records. For a triangle whose frames wait to
    // be rebuilt, `degenerate` tells only whether it has zero area; frames that come
    // out not finite mark it when they are built.
    mutable std::vector<TriangleBounds> bounds;
    mutable std::vector<unsigned char> staleFrames;  // one per triangle: 1 while its frames wait
    TriangleTree triangleTree;               // over `bounds`: built with the mesh, refitted on a move
    // The triangles one query sweeps, room for all of them reserved with the records so
    // that no query allocates. Queries run one at a time (the game is single-threaded).
    mutable std::vector<int> candidates;
    std::vector<int> unswept;  // triangles the tree leaves out (no area when it was fitted)
    Vector3 lowCorner;
    Vector3 highCorner;
    unsigned int geometryList = 0;  // GL display list name; 0 until the first draw
    bool geometryChanged = true;    // the list (if any) no longer shows the triangles
};

// The base response: R = v - 2 (v.n) n, scaled by (1 - 0.4 c) with c the cosine
// between R and n: a head-on bounce keeps 0.6 of the speed, a grazing one nearly all.
Vector3 dampedReflection(const Vector3& velocity, const Vector3& normal);
