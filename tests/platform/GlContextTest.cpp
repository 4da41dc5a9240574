/*
 * Checks that the tests' GL context gives back a cleared colour and computes matrices without
 * drawing.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "support/GlContext.h"

TEST(GlContext, SharedContextDrawsAndReadsBack) {
    ensureGlContext();
    ASSERT_NE(glGetString(GL_VERSION), nullptr);
    glClearColor(0, 1, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const Rgb pixel = readPixel(10, 10);
    EXPECT_EQ(pixel.g, 255);
    EXPECT_EQ(pixel.r, 0);
    // The clear colour is context state that outlives this test, so GL's initial value returns.
    glClearColor(0, 0, 0, 0);
}

TEST(GlContext, ModelViewStackIsUsableAsAMatrixCalculator) {
    ensureGlContext();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(90, 0, 0, 1);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glPopMatrix();
    // GL stores columns first: m[1] is the first column's y, sin 90° = 1.
    EXPECT_NEAR(m[1], 1.0f, 1e-6);  // x axis turned onto y
}
