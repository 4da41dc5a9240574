// The game's own frame, part by part, in the game's own GL state (start-up's
// projection, lights and fixed state, the shipped table, the HUD font), on the test
// window: what a frame costs from the clear to the buffer swap, as the time it takes
// (wall) and as the processor time of the whole process (every renderer thread).
//
// Parts: 0 = clear and swap alone (the floor of any frame), 1 = the HUD, 2 = the
// table's meshes, 3 = the ball, 4 = the whole frame as the game draws it, 5 = the whole
// frame with both flippers turning (their lists compiled again) and the physics step.
// The renderer's threads are the test setting (none) unless LP_NUM_THREADS says.

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

#include "app/StartUp.h"
#include "game/Game.h"
#include "platform/DebugChannel.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "view/Camera.h"

namespace {
enum class Part { empty, hud, table, ball, frame, turningFlippers };

// The game set up once in a folder of its own holding the shipped table.
struct GameInWindow {
    GameInWindow() {
        ensureGlContext();
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PINBALL_SOURCE_DIR) / "data")) {
            std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound device wanted
        startUp();  // reads the table from the working folder, which is the copy's
        quiet.clear();
    }
    ScopedTempDir folder;
    DebugCapture quiet;
};

GameInWindow& gameInWindow() {
    static GameInWindow game;
    return game;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void drawPart(Part part, int frame) {
    Game& game = Game::instance();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    Camera::instance().apply();
    switch (part) {
    case Part::empty: break;
    case Part::hud: game.drawHud(HudInput{}); break;
    case Part::table:
        for (Mesh* mesh : game.world().meshes()) mesh->draw();
        break;
    case Part::ball: game.world().ball().draw(); break;
    case Part::turningFlippers:
        if (frame % 2 == 0) {
            game.pressLeftFlipper();
            game.pressRightFlipper();
        }
        game.world().step(1.0f / 30.0f);
        [[fallthrough]];
    case Part::frame: game.draw(HudInput{}); break;
    }
}

void GameFrame(benchmark::State& state) {
    gameInWindow();
    const auto part = static_cast<Part>(state.range(0));
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    drawPart(part, 0);
    SDL_GL_SwapWindow(window);
    int frame = 0;
    double process = 0;
    for (auto _ : state) {
        const double processBefore = processSeconds();
        drawPart(part, ++frame);
        SDL_GL_SwapWindow(window);
        process += processSeconds() - processBefore;
    }
    state.counters["process_cpu_ms"] = 1000.0 * process / static_cast<double>(state.iterations());
}
}  // namespace

BENCHMARK(GameFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(2.0);
