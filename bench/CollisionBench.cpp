// Mesh::collide on bumpy playfields of about 200, 2,000 and 20,000 triangles: short
// random ball moves (hits and misses) and the height map's grid of vertical rays.
// Prints the time per query and per triangle tested (the segment passed the box test),
// through the tree with its quick reject, and for the full sweep of every triangle.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "BenchScenes.h"
#include "table/Mesh.h"

namespace {

// Cells per side for each size; built once (building needs GL and takes a while).
const Mesh& meshOfSize(int triangles) {
    static std::map<int, std::unique_ptr<Level>> levels;
    std::unique_ptr<Level>& level = levels[triangles];
    if (!level) {
        if (triangles == 200) level = playfieldLevel(10, 10, 1);
        else if (triangles == 2000) level = playfieldLevel(22, 45, 1);
        else level = playfieldLevel(70, 143, 1);
    }
    return *level->meshes.front();
}

template <bool kQuick>
void runQueries(benchmark::State& state, const std::vector<Move>& moves) {
    const Mesh& mesh = meshOfSize(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    double trianglesTested = 0;
    double hits = 0;
    for (auto _ : state) {
        const Move& move = moves[next];
        next = next + 1 == moves.size() ? 0 : next + 1;
        const CollisionInfo info = kQuick ? mesh.collide(move.start, move.end, move.radius)
                                          : mesh.collideExhaustive(move.start, move.end, move.radius);
        benchmark::DoNotOptimize(info);
        if (mesh.mayHit(move.start, move.end)) trianglesTested += mesh.triangleCount();
        if (info.t < 1.0f) hits += 1;
    }
    state.counters["triangles"] = mesh.triangleCount();
    state.counters["hit share"] = benchmark::Counter(hits / static_cast<double>(state.iterations()));
    state.counters["per triangle"] = benchmark::Counter(trianglesTested, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void movesQuick(benchmark::State& state) {
    static const std::vector<Move> moves = randomMoves();
    runQueries<true>(state, moves);
}
void movesFull(benchmark::State& state) {
    static const std::vector<Move> moves = randomMoves();
    runQueries<false>(state, moves);
}
void raysQuick(benchmark::State& state) {
    static const std::vector<Move> rays = heightRays();
    runQueries<true>(state, rays);
}
void raysFull(benchmark::State& state) {
    static const std::vector<Move> rays = heightRays();
    runQueries<false>(state, rays);
}

}  // namespace

BENCHMARK(movesQuick)->Arg(200)->Arg(2000)->Arg(20000);
BENCHMARK(movesFull)->Arg(200)->Arg(2000)->Arg(20000);
BENCHMARK(raysQuick)->Arg(200)->Arg(2000)->Arg(20000);
BENCHMARK(raysFull)->Arg(200)->Arg(2000)->Arg(20000);
