// The physics step on the fixture table (free flight, a bumper bounce, a flipper
// strike) and the height-map generation, with the median and 99th percentile of
// the time per step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "physics/FixtureTable.h"
#include "physics/World.h"
#include "platform/DebugChannel.h"
#include "support/TempDir.h"

namespace {

constexpr float kGameStep = 0.033333335f;
const Vector3 kUp{0.0f, 1.0f, 0.0f};

// One table, ball and world for every benchmark, bound once.
struct Bench {
    Bench() { world.bindLevel(level, "height.txt"); }
    ScopedTempDir folder;  // height.txt is written there
    DebugCapture quiet;  // the flipper lines
    Level level = fixture::buildTable();
    Ball ball{fixture::kBallStart, {}, 0.21f};
    World world{ball};
};

Bench& bench() {
    static Bench shared;
    return shared;
}

// Times `step` once per iteration after an untimed `prepare`, and reports the median
// and the 99th percentile in microseconds.
template <class Prepare, class Step>
void timeSteps(benchmark::State& state, Prepare prepare, Step step) {
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(step());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        bench().quiet.clear();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void FreeFlight(benchmark::State& state) {
    World& world = bench().world;
    timeSteps(
        state,
        [&] {
            world.placeBall({5.0f, 0.0f, -8.0f});
            world.setBallVelocity({3.0f, 0.0f, -4.0f});
        },
        [&] { return world.step(kGameStep); });
}

void BumperBounce(benchmark::State& state) {
    World& world = bench().world;
    const Vector3 bumper = fixture::kBumperCentres[2];
    timeSteps(
        state,
        [&] {
            world.placeBall(bumper + Vector3{0.0f, 0.0f, 0.9f});
            world.setBallVelocity({0.0f, 0.0f, -20.0f});
        },
        [&] { return world.step(kGameStep); });
}

void FlipperStrike(benchmark::State& state) {
    Bench& shared = bench();
    World& world = shared.world;
    const FlipperMesh& left = *shared.level.leftFlipper;
    const Vector3 onArm = left.rotatePoint(15.0f, kUp, left.pivot() + 0.7f * (left.tip() - left.pivot()));
    timeSteps(
        state,
        [&] {
            world.placeBall({10.5f, 0.0f, -10.0f});
            world.step(kGameStep);  // lowers the flipper back to rest, clear of the ball
            world.placeBall(onArm);
            world.setBallVelocity({0.0f, 0.0f, 2.0f});
            world.pressLeft();
        },
        [&] { return world.step(kGameStep); });
}

void HeightMapGeneration(benchmark::State& state) {
    Bench& shared = bench();
    timeSteps(
        state, [] { std::filesystem::remove("height.txt"); },
        [&] {
            shared.world.bindLevel(shared.level, "height.txt");
            return shared.world.heightAt(5.0f, -10.0f, 1);
        });
}

BENCHMARK(FreeFlight)->UseManualTime();
BENCHMARK(BumperBounce)->UseManualTime();
BENCHMARK(FlipperStrike)->UseManualTime();
BENCHMARK(HeightMapGeneration)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
