// Our collision queries beside Bullet's, in one process, on the same triangles and the
// same queries: the height map's vertical rays (Mesh::collide at radius 0 against
// Bullet's ray test) and ball sweeps (Mesh::collide at the ball's radius against
// Bullet's convex sweep of a sphere), asked of every mesh of a level in turn, as the
// height map and the physics step ask. Bullet gets one btBvhTriangleMeshShape per mesh
// (its quantised tree, the usual choice for static meshes) and is asked through
// btCollisionWorld::rayTestSingle / objectQuerySingle, the per-object calls behind its
// world queries, so no broad phase is timed on either side.
//
// Prints microseconds per query (every mesh asked) for both, and ours / Bullet. Each
// figure is the fastest of several passes over all queries, so a busy machine shows
// less in it. The hit counts differ by definition: our queries also stop at edges and
// corners passed within reach (a ray's is 0.001: a ray straight down a wall meets its
// top edge), faces and edges stop only a motion against their normal, and our ball
// reaches radius - 0.001. Run under a display (xvfb-run): building our triangles uses GL.

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchScenes.h"
#include "support/GlContext.h"
#include "table/Level.h"
#include "table/Mesh.h"

namespace {

constexpr int kPasses = 11;
constexpr float kBallRadius = 0.21f;

using Clock = std::chrono::steady_clock;

btVector3 toBullet(const Vector3& v) { return {v.x, v.y, v.z}; }

// Bullet's copy of one level: a tree shape and an object per mesh.
class BulletLevel {
public:
    explicit BulletLevel(const Level& level) {
        for (const std::unique_ptr<Mesh>& mesh : level.meshes) {
            auto triangles = std::make_unique<btTriangleMesh>();
            for (int i = 0; i < mesh->triangleCount(); ++i) {
                const Triangle& triangle = mesh->triangle(i);
                triangles->addTriangle(toBullet(triangle.corners[0]), toBullet(triangle.corners[1]),
                                       toBullet(triangle.corners[2]));
            }
            auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            meshes.push_back(std::move(triangles));
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(object));
        }
    }

    // The nearest hit fraction of a ray over every mesh; 1 for none.
    float ray(const Move& move) const {
        return nearest(move, [&](const btTransform& from, const btTransform& to, size_t m) {
            btCollisionWorld::ClosestRayResultCallback result(from.getOrigin(), to.getOrigin());
            btCollisionWorld::rayTestSingle(from, to, objects[m].get(), shapes[m].get(), identity, result);
            return result.hasHit() ? result.m_closestHitFraction : 1.0f;
        });
    }

    // The nearest hit fraction of the ball's sphere swept along the move; 1 for none.
    float sweep(const Move& move) const {
        return nearest(move, [&](const btTransform& from, const btTransform& to, size_t m) {
            btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
            btCollisionWorld::objectQuerySingle(&ball, from, to, objects[m].get(), shapes[m].get(), identity, result,
                                                0.0f);
            return result.hasHit() ? result.m_closestHitFraction : 1.0f;
        });
    }

private:
    // The smallest answer of query(from, to, mesh number) over every mesh.
    template <typename Query>
    float nearest(const Move& move, Query query) const {
        const btTransform from(btQuaternion::getIdentity(), toBullet(move.start));
        const btTransform to(btQuaternion::getIdentity(), toBullet(move.end));
        float smallest = 1.0f;
        for (size_t m = 0; m < objects.size(); ++m) smallest = std::min(smallest, query(from, to, m));
        return smallest;
    }

    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btBvhTriangleMeshShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btTransform identity = btTransform::getIdentity();
    btSphereShape ball{kBallRadius};
};

float oursNearest(const Level& level, const Move& move) {
    float nearest = 1.0f;
    for (const std::unique_ptr<Mesh>& mesh : level.meshes) {
        nearest = std::min(nearest, mesh->collide(move.start, move.end, move.radius).t);
    }
    return nearest;
}

// Microseconds per query, the fastest pass of each side; the passes alternate between
// the two sides, so that a busy spell of the machine falls on both.
struct Timing {
    double ours = 1e30;
    double bullet = 1e30;
    int oursHits = 0;
    int bulletHits = 0;
};

template <typename Ask>
double timePass(const std::vector<Move>& moves, Ask ask, int& hits) {
    hits = 0;
    const Clock::time_point start = Clock::now();
    for (const Move& move : moves) {
        if (ask(move) < 1.0f) ++hits;
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / static_cast<double>(moves.size());
}

template <typename Ours, typename Bullet>
Timing timeBoth(const std::vector<Move>& moves, Ours ours, Bullet bullet) {
    Timing timing;
    for (int pass = 0; pass < kPasses; ++pass) {
        timing.ours = std::min(timing.ours, timePass(moves, ours, timing.oursHits));
        timing.bullet = std::min(timing.bullet, timePass(moves, bullet, timing.bulletHits));
    }
    return timing;
}

// Which queries to time: rays, sweeps or both.
struct Queries {
    bool rays = true;
    bool sweeps = true;
};

void compare(const std::string& scene, const Level& level, Queries queries) {
    static const std::vector<Move> rays = heightRays();
    static const std::vector<Move> sweeps = randomMoves();
    const BulletLevel bullet(level);
    for (const bool isRay : {true, false}) {
        if (!(isRay ? queries.rays : queries.sweeps)) continue;
        const std::vector<Move>& moves = isRay ? rays : sweeps;
        const Timing timing = timeBoth(
            moves, [&](const Move& move) { return oursNearest(level, move); },
            [&](const Move& move) { return isRay ? bullet.ray(move) : bullet.sweep(move); });
        std::printf("%-7s %-30s %6zu %10.3f %10.3f %8.2f %8d %8d\n", isRay ? "ray" : "sweep", scene.c_str(),
                    moves.size(), timing.ours, timing.bullet, timing.ours / timing.bullet, timing.oursHits,
                    timing.bulletHits);
        std::fflush(stdout);
    }
}

std::string sizeName(int triangles, int meshCount) {
    return std::to_string(triangles) + (meshCount == 1 ? " in one mesh" : " in " + std::to_string(meshCount) + " meshes");
}

}  // namespace

int main(int argc, char** argv) {
    Queries queries;
    const std::string only = argc > 1 ? argv[1] : "";
    if (only == "rays") queries.sweeps = false;
    if (only == "sweeps") queries.rays = false;
    if (argc > 2 || !(only.empty() || only == "rays" || only == "sweeps")) {
        std::fprintf(stderr, "usage: %s [rays|sweeps]\n", argv[0]);
        return 2;
    }
    ensureGlContext();
    std::printf("%-7s %-30s %6s %10s %10s %8s %8s %8s\n", "query", "table", "count", "ours_us", "bullet_us",
                "ratio", "hits", "b_hits");
    {
        Level shipped;
        const std::string file = (std::filesystem::path(PINBALL_SOURCE_DIR) / "data" / "asciitest.txt").string();
        if (shipped.load(file.c_str())) compare("shipped table", shipped, queries);
    }
    struct Size {
        int triangles, cellsX, cellsZ;
    };
    for (const Size size : {Size{2000, 25, 40}, Size{20000, 50, 200}, Size{200000, 250, 400}}) {
        for (const int meshCount : {1, 20}) {
            const std::unique_ptr<Level> level = playfieldLevel(size.cellsX, size.cellsZ, meshCount);
            compare(sizeName(size.triangles, meshCount), *level, queries);
        }
    }
    return 0;
}
