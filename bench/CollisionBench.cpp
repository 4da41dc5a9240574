// Mesh::collide on bumpy playfields of about 200, 2,000 and 20,000 triangles: short
// random ball moves (hits and misses) and the height map's grid of vertical rays.
// Prints the time per query and per triangle tested (the segment passed the box test),
// for the quick plane reject and for the full sweep of every triangle.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "support/GlContext.h"
#include "table/Mesh.h"

namespace {

constexpr float kBallRadius = 0.21f;
constexpr float kMoveLength = 1.5f;  // units: a long sub-step of a fast ball
constexpr float kBumpHeight = 0.3f;  // units: the playfield's random relief
constexpr int kMoves = 4096;

// A playfield (x 0..11, z 0..-20) of cellsX x cellsZ cells, two triangles each, with
// random heights at the grid points; every triangle faces up.
std::unique_ptr<Mesh> playfield(int cellsX, int cellsZ) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> bump(0.0f, kBumpHeight);
    std::vector<float> heights(static_cast<std::size_t>((cellsX + 1) * (cellsZ + 1)));
    for (float& h : heights) h = bump(random);
    auto point = [&](int i, int k) {
        return Vector3{11.0f * static_cast<float>(i) / static_cast<float>(cellsX),
                       heights[static_cast<std::size_t>(k * (cellsX + 1) + i)],
                       -20.0f * static_cast<float>(k) / static_cast<float>(cellsZ)};
    };
    TriangleList triangles;
    for (int k = 0; k < cellsZ; ++k) {
        for (int i = 0; i < cellsX; ++i) {
            triangles.push_back(std::make_unique<Triangle>(point(i, k), point(i, k + 1), point(i + 1, k)));
            triangles.push_back(std::make_unique<Triangle>(point(i + 1, k), point(i, k + 1), point(i + 1, k + 1)));
        }
    }
    return std::make_unique<Mesh>(std::move(triangles), nullptr, "playfield", 0);
}

// Cells per side for each size; built once (building needs GL and takes a while).
const Mesh& meshOfSize(int triangles) {
    static std::map<int, std::unique_ptr<Mesh>> meshes;
    std::unique_ptr<Mesh>& mesh = meshes[triangles];
    if (!mesh) {
        ensureGlContext();
        if (triangles == 200) mesh = playfield(10, 10);
        else if (triangles == 2000) mesh = playfield(22, 45);
        else mesh = playfield(70, 143);
    }
    return *mesh;
}

struct Move {
    Vector3 start;
    Vector3 end;
    float radius;
};

// Ball moves anywhere over the table, from touching the relief to well above it.
std::vector<Move> randomMoves() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(0.0f, 11.0f);
    std::uniform_real_distribution<float> z(-20.0f, 0.0f);
    std::uniform_real_distribution<float> y(0.0f, 1.2f);
    std::normal_distribution<float> direction(0.0f, 1.0f);
    std::vector<Move> moves;
    for (int i = 0; i < kMoves; ++i) {
        const Vector3 start{x(random), y(random), z(random)};
        const Vector3 heading = normalized({direction(random), direction(random), direction(random)});
        moves.push_back({start, start + kMoveLength * heading, kBallRadius});
    }
    return moves;
}

// The height map's rays: 111 x 201 points 0.1 apart, straight down from y 4 to 0.
std::vector<Move> heightRays() {
    std::vector<Move> rays;
    for (int i = 0; i < 111; ++i) {
        for (int k = 0; k < 201; ++k) {
            const float x = 0.1f * static_cast<float>(i);
            const float z = -0.1f * static_cast<float>(k);
            rays.push_back({{x, 4.0f, z}, {x, 0.0f, z}, 0.0f});
        }
    }
    return rays;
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
