// Drawing the shipped table through the meshes' and the ball's display lists shows
// exactly the pixels that drawing every triangle and the sphere directly shows: the
// start view, a lit bumper, and the flippers turned up (their lists compiled again) and
// back down.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "physics/BallShadow.h"
#include "play/PlayTable.h"
#include "support/DirectDrawing.h"
#include "support/GameView.h"
#include "support/GlContext.h"
#include "table/MeshKinds.h"

namespace {

constexpr int kWidth = GameView::kWidth;
constexpr int kHeight = GameView::kHeight;

template <class Draw>
std::vector<unsigned char> frame(Draw draw) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The table drawn by the game and drawn directly, compared byte for byte.
::testing::AssertionResult drawsAsDirectly(PlayTable& table) {
    const GameView view;
    std::vector<const float*> emissions;
    for (const std::unique_ptr<Mesh>& mesh : table.level().meshes) {
        const auto* bumper = dynamic_cast<const BumperMesh*>(mesh.get());
        emissions.push_back(bumper != nullptr && bumper->isLit() ? bumper->material()->glow : kNoEmission);
    }
    const std::vector<unsigned char> compiled = frame([&] { table.game().world().draw(true); });
    const std::vector<unsigned char> direct = frame([&] {
        drawBallDirectly(table.ball());
        for (size_t i = 0; i < table.level().meshes.size(); ++i) drawMeshDirectly(*table.level().meshes[i], emissions[i]);
        drawBallShadow(table.ball(), table.game().world());
    });
    size_t lit = 0;
    for (size_t i = 0; i < compiled.size(); i += 4) lit += compiled[i] + compiled[i + 1] + compiled[i + 2] > 0 ? 1 : 0;
    if (lit < compiled.size() / 4 / 4) return ::testing::AssertionFailure() << "the table fills too little of the view";
    if (compiled != direct) return ::testing::AssertionFailure() << "the pixels differ";
    return ::testing::AssertionSuccess();
}

TEST(CompiledDrawing, ShowsThePixelsOfDirectDrawing) {
    ensureGlContext();
    PlayTable table;
    EXPECT_TRUE(drawsAsDirectly(table)) << "start view";

    BumperMesh* bumper = nullptr;
    for (const std::unique_ptr<Mesh>& mesh : table.level().meshes) {
        if (bumper == nullptr) bumper = dynamic_cast<BumperMesh*>(mesh.get());
    }
    ASSERT_NE(nullptr, bumper);
    StepResult result;
    bumper->respond({}, {}, {0, 0, -1}, {0, 0, 1}, 0.0f, 0.0f, result);
    EXPECT_TRUE(drawsAsDirectly(table)) << "a lit bumper";

    for (int step = 0; step < 4; ++step) table.step(true, true);
    EXPECT_TRUE(drawsAsDirectly(table)) << "flippers up";
    for (int step = 0; step < 4; ++step) table.step();
    EXPECT_TRUE(drawsAsDirectly(table)) << "flippers down";
}

}  // namespace
