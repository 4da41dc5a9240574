// How the cost of the table grows with its size: ball sweeps and height rays asked of
// every mesh, the height-map generation, and the frame's drawing, on bumpy playfields
// of 2,000 / 20,000 / 200,000 triangles in one mesh or spread over 20, and on the
// shipped table with the moves of a recorded play. Each prints its time and the
// allocations it made per query, step or frame. LevelStart times building a level of
// a million triangles (their collision frames, the tree) and its height map;
// PlayfieldStep times the physics step of a ball rolling over the big playfields.
//
// Draw modes: 0 = Mesh::draw as the game does it, 1 = every triangle in its own
// begin/end block, 2 = client-side vertex arrays (one glDrawArrays per mesh).

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScenes.h"
#include "game/LiveTable.h"
#include "physics/FixtureTable.h"
#include "physics/World.h"
#include "platform/DebugChannel.h"
#include "support/DirectDrawing.h"
#include "support/GameView.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "table/Level.h"
#include "table/MeshKinds.h"
#include "table/TableFrame.h"

namespace {

constexpr float kBallRadius = 0.21f;
constexpr float kGameStep = 0.033333335f;
constexpr int kPlaySteps = 300 * 30;  // five minutes of play

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Cells for 2,000 / 20,000 / 200,000 / 1,000,000 triangles.
std::unique_ptr<Level> playfieldOfSize(int triangles, int meshCount) {
    switch (triangles) {
    case 2000: return playfieldLevel(25, 40, meshCount);
    case 20000: return playfieldLevel(50, 200, meshCount);
    case 200000: return playfieldLevel(250, 400, meshCount);
    default: return playfieldLevel(500, 1000, meshCount);
    }
}

// Built once per size and spread (building needs GL and takes a while).
const Level& playfield(int triangles, int meshCount) {
    static std::map<std::pair<int, int>, std::unique_ptr<Level>> levels;
    std::unique_ptr<Level>& level = levels[{triangles, meshCount}];
    if (!level) {
        ensureGlContext();
        level = playfieldOfSize(triangles, meshCount);
    }
    return *level;
}

// Asks every mesh of the level about one move after another, as the physics step
// and the height map do; the time is per move (all meshes).
void askEveryMesh(benchmark::State& state, const Level& level, const std::vector<Move>& moves) {
    size_t next = 0;
    double hits = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const Move& move = moves[next];
        next = next + 1 == moves.size() ? 0 : next + 1;
        const std::uint64_t allocationsBefore = allocationCount();
        float earliest = 1.0f;
        for (const std::unique_ptr<Mesh>& mesh : level.meshes) {
            earliest = std::min(earliest, mesh->collide(move.start, move.end, move.radius).t);
        }
        allocations += allocationCount() - allocationsBefore;
        benchmark::DoNotOptimize(earliest);
        if (earliest < 1.0f) hits += 1;
    }
    const double queries = static_cast<double>(state.iterations());
    state.counters["hit share"] = hits / queries;
    state.counters["allocs/query"] = static_cast<double>(allocations) / queries;
}

void Sweeps(benchmark::State& state) {
    static const std::vector<Move> moves = randomMoves();
    askEveryMesh(state, playfield(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), moves);
}

void Rays(benchmark::State& state) {
    static const std::vector<Move> rays = heightRays();
    askEveryMesh(state, playfield(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), rays);
}

// Binds a level with no height file in the working folder: the height map is cast.
double generateHeightMap(const Level& level) {
    const ScopedTempDir folder;
    const DebugCapture quiet;
    Ball ball{{5.0f, 0.0f, -5.0f}, {}, kBallRadius};
    World world{ball};
    const Clock::time_point start = Clock::now();
    world.bindLevel(level, "height.txt");
    return secondsSince(start);
}

void HeightMapCast(benchmark::State& state) {
    const Level& level = playfield(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) state.SetIterationTime(generateHeightMap(level));
}

// The shipped table (data/) in play, in a folder of its own, played on for ever (a
// lost last ball starts the next game).
struct ShippedTable {
    ShippedTable() {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PINBALL_SOURCE_DIR) / "data")) {
            std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
        }
        table.load((folder.path() / "asciitest.txt").string());
    }

    // One game step with random flipper presses; a ball at rest on the plate is
    // launched. Records the step's moves (the first heading and every piece of path).
    const StepResult& step(std::mt19937& random, std::vector<Move>* moves) {
        constexpr unsigned kToggleChance = 15;  // percent per step
        if (random() % 100 < kToggleChance) leftHeld = !leftHeld;
        if (random() % 100 < kToggleChance) rightHeld = !rightHeld;
        const Ball& ball = table.ball();
        if (moves != nullptr) moves->push_back({ball.position(), ball.position() + kGameStep * ball.velocity(), kBallRadius});
        const StepResult& result = table.step({leftHeld, rightHeld});
        if (table.game().isOver()) table.game().newGame();
        if (moves != nullptr) {
            for (const Segment& piece : result.segments) moves->push_back({piece.from, piece.to, kBallRadius});
        }
        constexpr float kLaneX = 9.95f;
        constexpr float kStillSpeed = 0.05f;
        if (ball.position().x > kLaneX && length(ball.velocity()) < kStillSpeed) {
            table.game().launch(table_frame::kFullLaunchSpeed);
        }
        return result;
    }

    const Level& level() const { return table.level(); }

    ScopedTempDir folder;
    LiveTable table;
    bool leftHeld = false;
    bool rightHeld = false;
};

ShippedTable& shippedTable() {
    static ShippedTable table;
    return table;
}

const std::vector<Move>& recordedPlay() {
    static const std::vector<Move> moves = [] {
        std::vector<Move> recorded;
        std::mt19937 random(4242);
        for (int s = 0; s < kPlaySteps; ++s) shippedTable().step(random, &recorded);
        return recorded;
    }();
    return moves;
}

void ShippedTableSweeps(benchmark::State& state) { askEveryMesh(state, shippedTable().level(), recordedPlay()); }

void ShippedTableRays(benchmark::State& state) {
    static const std::vector<Move> rays = heightRays();
    askEveryMesh(state, shippedTable().level(), rays);
}

void ShippedTableHeightMap(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(generateHeightMap(shippedTable().level()));
}

// Five minutes of play, every step timed: median and 99th percentile, of every step
// and of the steps in which a flipper turned (their share of all steps beside them).
void ShippedTableStep(benchmark::State& state) {
    ShippedTable& table = shippedTable();
    const FlipperMesh& left = *table.level().leftFlipper;
    const FlipperMesh& right = *table.level().rightFlipper;
    std::vector<double> micros;
    std::vector<double> turnMicros;
    micros.reserve(kPlaySteps);
    turnMicros.reserve(kPlaySteps);
    std::mt19937 random(99);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        micros.clear();
        turnMicros.clear();
        allocations = 0;
        for (int s = 0; s < kPlaySteps; ++s) {
            const Vector3 leftTip = left.tip();
            const Vector3 rightTip = right.tip();
            const std::uint64_t allocationsBefore = allocationCount();
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(table.step(random, nullptr));
            micros.push_back(secondsSince(start) * 1e6);
            allocations += allocationCount() - allocationsBefore;
            if (left.tip() != leftTip || right.tip() != rightTip) turnMicros.push_back(micros.back());
        }
    }
    state.counters["allocs/step"] = static_cast<double>(allocations) / kPlaySteps;
    std::sort(micros.begin(), micros.end());
    std::sort(turnMicros.begin(), turnMicros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["turn_share"] = static_cast<double>(turnMicros.size()) / kPlaySteps;
    if (turnMicros.empty()) return;
    state.counters["turn_median_us"] = turnMicros[turnMicros.size() / 2];
    state.counters["turn_p99_us"] = turnMicros[turnMicros.size() * 99 / 100];
}

// One flipper turn on the shipped table, up and back down by the 30 degrees of a game
// step, on a level of its own so that the played table stays as it was. range(0): 0 =
// the turn alone (corners, normals, arrays, tree, outline; the frames wait for a
// query), 1 = the turn and then every triangle's frames, as a query reaching them all
// would have them built.
void ShippedFlipperTurn(benchmark::State& state) {
    ensureGlContext();
    const ScopedTempDir folder;
    std::filesystem::copy_file(std::filesystem::path(PINBALL_SOURCE_DIR) / "data" / "asciitest.txt",
                               folder.path() / "asciitest.txt");
    const DebugCapture quiet;
    Level level;
    level.load("asciitest.txt");
    FlipperMesh& flipper = *level.leftFlipper;
    const Vector3 up{0.0f, 1.0f, 0.0f};
    float degrees = 30.0f;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t allocationsBefore = allocationCount();
        flipper.rotate(degrees, up);
        if (state.range(0) == 1) benchmark::DoNotOptimize(flipper.faces().data());
        allocations += allocationCount() - allocationsBefore;
        degrees = -degrees;
    }
    state.counters["allocs/turn"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// What one draw mode needs: for vertex arrays, each mesh's corners and normals.
struct VertexArrays {
    explicit VertexArrays(const Level& level) {
        for (const std::unique_ptr<Mesh>& mesh : level.meshes) {
            std::vector<float>& points = positions.emplace_back();
            std::vector<float>& directions = normals.emplace_back();
            for (int i = 0; i < mesh->triangleCount(); ++i) {
                const Triangle& triangle = mesh->triangle(i);
                for (const Vector3& corner : triangle.corners) {
                    points.insert(points.end(), {corner.x, corner.y, corner.z});
                    directions.insert(directions.end(), {triangle.normal.x, triangle.normal.y, triangle.normal.z});
                }
            }
        }
    }
    std::vector<std::vector<float>> positions;
    std::vector<std::vector<float>> normals;
};

void drawFrame(const Level& level, int mode, const VertexArrays& arrays) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t m = 0; m < level.meshes.size(); ++m) {
        Mesh& mesh = *level.meshes[m];
        if (mode == 0) {
            mesh.draw();
            continue;
        }
        if (mode == 1) {
            drawMeshDirectly(mesh, kNoEmission);
            continue;
        }
        if (dynamic_cast<const HoleMesh*>(&mesh) != nullptr) continue;
        setMeshMaterial(mesh);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, arrays.positions[m].data());
        glNormalPointer(GL_FLOAT, 0, arrays.normals[m].data());
        glDrawArrays(GL_TRIANGLES, 0, 3 * mesh.triangleCount());
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glFinish();  // the software renderer draws when asked to finish
}

// range(0): 0 = the shipped table, else a playfield of that many triangles in one mesh.
void Draw(benchmark::State& state) {
    ensureGlContext();
    const Level& level = state.range(0) == 0 ? shippedTable().level() : playfield(static_cast<int>(state.range(0)), 1);
    const int mode = static_cast<int>(state.range(1));
    const VertexArrays arrays(level);
    const GameView view;
    drawFrame(level, mode, arrays);  // the first frame loads textures and compiles
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t allocationsBefore = allocationCount();
        drawFrame(level, mode, arrays);
        allocations += allocationCount() - allocationsBefore;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// A level of a million triangles in one mesh: building it (frames, arrays, tree) and
// casting its height map.
void LevelStart(benchmark::State& state) {
    ensureGlContext();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const std::unique_ptr<Level> level = playfieldOfSize(static_cast<int>(state.range(0)), 1);
        const double built = secondsSince(start);
        const double cast = generateHeightMap(*level);
        state.SetIterationTime(built + cast);
        state.counters["build_s"] = built;
        state.counters["heightmap_s"] = cast;
    }
}

// A ball rolling over a playfield of range(0) triangles in one mesh, with the two
// flippers every step asks about at their places, every step timed: median and 99th
// percentile. The ball is put back at a random place, heading anywhere across the
// table at up to 20 u/s, every second of play, so that it never leaves the relief.
// Gravity lies in the table's plane, so the ball keeps its height (its underside at
// 0.29) and meets only the bumps that rise higher: the finer the grid, the sharper the
// bumps, the more bounces a step makes and the more triangles each bounce asks about.
// bench/million_triangles.sh measures a level as a player meets it.
void PlayfieldStep(benchmark::State& state) {
    ensureGlContext();
    const std::unique_ptr<Level> level = playfieldOfSize(static_cast<int>(state.range(0)), 1);
    fixture::addLeftFlipper(*level);
    fixture::addRightFlipper(*level);
    const ScopedTempDir folder;  // no height file here: binding casts the height map
    DebugCapture quiet;
    Ball ball{{5.5f, 0.5f, -10.0f}, {}, kBallRadius};
    World world{ball};
    world.bindLevel(*level, "height.txt");
    constexpr int kSteps = 60 * 30;
    constexpr int kStepsPerThrow = 30;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(1.0f, 10.0f);
    std::uniform_real_distribution<float> z(-19.0f, -1.0f);
    std::uniform_real_distribution<float> speed(-20.0f, 20.0f);
    std::vector<double> micros;
    micros.reserve(kSteps);
    std::uint64_t allocations = 0;
    int cappedSteps = 0;
    for (auto _ : state) {
        micros.clear();
        cappedSteps = 0;
        for (int s = 0; s < kSteps; ++s) {
            if (s % kStepsPerThrow == 0) {
                ball.setPosition({x(random), 0.5f, z(random)});
                ball.setVelocity({speed(random), 0.0f, speed(random)});
            }
            const std::uint64_t allocationsBefore = allocationCount();
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(world.step(kGameStep));
            micros.push_back(secondsSince(start) * 1e6);
            allocations += allocationCount() - allocationsBefore;
            if (world.subStepCapReached()) ++cappedSteps;
            quiet.clear();
        }
    }
    state.counters["allocs/step"] = static_cast<double>(allocations) / kSteps;
    // Steps that used up their sub-steps: a ball wedged between bumps.
    state.counters["capped_share"] = static_cast<double>(cappedSteps) / kSteps;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

}  // namespace

BENCHMARK(Sweeps)->ArgsProduct({{2000, 20000, 200000}, {1, 20}});
BENCHMARK(Rays)->ArgsProduct({{2000, 20000, 200000}, {1, 20}});
BENCHMARK(HeightMapCast)->ArgsProduct({{2000, 20000, 200000}, {1, 20}})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ShippedTableSweeps);
BENCHMARK(ShippedTableRays);
BENCHMARK(ShippedTableHeightMap)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ShippedTableStep)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ShippedFlipperTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Draw)->ArgsProduct({{0, 200000}, {0, 1, 2}})->Args({1000000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(LevelStart)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(PlayfieldStep)->Arg(20000)->Arg(200000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
