#include <gtest/gtest.h>

#include <GL/gl.h>

#include "app/Display.h"
#include "app/WindowEvents.h"
#include "input/Input.h"
#include "support/GlContext.h"

namespace {
struct ResizeCase {
    int storedWidth, storedHeight;
    int clientWidth, clientHeight;
    int width, height;  ///< the viewport kept
};

class KeepRatio : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(KeepRatio, FitsTheLargestRectangleOfTheStoredRatio) {
    const ResizeCase& c = GetParam();
    const Viewport fitted = keepRatio(c.storedWidth, c.storedHeight, c.clientWidth, c.clientHeight);
    EXPECT_EQ(fitted.width, c.width);
    EXPECT_EQ(fitted.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeepRatio, ::testing::Values(
    ResizeCase{800, 600, 800, 600, 800, 600},     // exactly the ratio
    ResizeCase{800, 600, 1600, 1200, 1600, 1200},  // larger, same ratio
    ResizeCase{800, 600, 1000, 600, 800, 600},     // wider: full height, narrower width
    ResizeCase{800, 600, 1000, 700, 933, 700},     // wider, width truncated toward zero
    ResizeCase{800, 600, 800, 1000, 800, 600},     // taller: full width, lower height
    ResizeCase{800, 600, 700, 1000, 700, 525},
    ResizeCase{800, 600, 0, 0, 800, 600},          // minimised: the stored size stays
    ResizeCase{800, 600, 0, 480, 800, 600},
    ResizeCase{800, 600, 640, 0, 800, 600},
    ResizeCase{0, 0, 800, 600, 600, 600}));        // no stored size: taken as 1 x 1

class ResizeView : public ::testing::Test {
protected:
    void SetUp() override { ensureGlContext(); }
    void TearDown() override {
        Display::instance().setViewport(800, 600);
    }

    static void expectViewport(int width, int height) {
        EXPECT_EQ(Display::instance().width, width);
        EXPECT_EQ(Display::instance().height, height);
        GLint viewport[4] = {-1, -1, -1, -1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], width);
        EXPECT_EQ(viewport[3], height);
    }
};

TEST_F(ResizeView, StoresTheFittedSizeAndResetsTheModelView) {
    Display::instance().setViewport(800, 600);
    glMatrixMode(GL_PROJECTION);
    glTranslatef(1.0f, 2.0f, 3.0f);  // left over from drawing
    resizeView(1000, 600);
    expectViewport(800, 600);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    float modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(ResizeView, MinimisingAndRestoringKeepsTheRatio) {
    Display::instance().setViewport(800, 600);
    resizeView(0, 0);
    expectViewport(800, 600);
    resizeView(1000, 1000);
    expectViewport(1000, 750);
}
// The game's own Input is paused by this for the rest of the test program; no other
// test reads it.
TEST(WindowEvent, LosingTheKeyboardFocusPausesTheGame) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    handleWindowEvent(event);
    EXPECT_FALSE(Input::instance().isPaused());
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    handleWindowEvent(event);
    EXPECT_TRUE(Input::instance().isPaused());
}
}  // namespace
