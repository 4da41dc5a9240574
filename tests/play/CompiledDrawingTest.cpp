// Drawing the shipped table through the meshes' display lists shows exactly the pixels
// that drawing every triangle directly shows: the start view, a lit bumper, and the
// flippers turned up (their lists compiled again) and back down.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "play/PlayTable.h"
#include "table/MeshKinds.h"

namespace {

constexpr int kWidth = 800;  // the test window
constexpr int kHeight = 600;
const float kNoEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// The game's view, lights and fixed state, kept apart from the other tests' state.
class GameView {
public:
    GameView() {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 0.25, 500.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        const GLfloat ambient[] = {0.8f, 0.8f, 0.8f, 1.0f};
        const GLfloat diffuse[] = {0.5f, 0.5f, 0.5f, 1.0f};
        const GLfloat specular[] = {0.8f, 0.8f, 0.8f, 1.0f};
        const GLfloat direction[] = {10.0f, 5.0f, -20.0f, 0.0f};
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_NORMALIZE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        glEnable(GL_LIGHT0);
        gluLookAt(5.0, 12.0, 4.0, 5.0, 0.0, -9.0, 0.0, 1.0, 0.0);
    }
    ~GameView() {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;
};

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

// A mesh as it was drawn before display lists: its material (or white), then one
// begin/end block per triangle; a bumper between its emission and none.
void drawDirectly(const Mesh& mesh, const float* emission) {
    if (dynamic_cast<const HoleMesh*>(&mesh) != nullptr) return;
    const bool bumper = dynamic_cast<const BumperMesh*>(&mesh) != nullptr;
    if (bumper) glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    if (const Material* material = mesh.material()) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material->ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material->diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material->specular);
    } else {
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    for (int i = 0; i < mesh.triangleCount(); ++i) mesh.triangle(i).draw();
    if (bumper) glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kNoEmission);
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
        table.ball().draw();
        for (size_t i = 0; i < table.level().meshes.size(); ++i) drawDirectly(*table.level().meshes[i], emissions[i]);
    });
    size_t lit = 0;
    for (size_t i = 0; i < compiled.size(); i += 4) lit += compiled[i] + compiled[i + 1] + compiled[i + 2] > 0 ? 1 : 0;
    if (lit < compiled.size() / 4 / 4) return ::testing::AssertionFailure() << "the table fills too little of the view";
    if (compiled != direct) return ::testing::AssertionFailure() << "the pixels differ";
    return ::testing::AssertionSuccess();
}

TEST(CompiledDrawing, ShowsThePixelsOfDirectDrawing) {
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
