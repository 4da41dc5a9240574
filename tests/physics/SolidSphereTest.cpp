// The game's own sphere against the sphere the ball was drawn with before, when it
// came from GLUT: tests/physics/old-sphere.ppm holds that sphere (radius 0.21, 20 slices
// and 20 stacks, as the ball has) drawn in the scene below on this Mesa's software
// renderer, and the game's sphere drawn in the same scene must show the same pixels.
// It showed them to the last bit when the picture was made. The tolerance leaves room
// for another renderer's rounding only: no pixel may be more than 2 levels off in any
// channel, but for at most 1 % of the pixels the sphere covers (its rim, where another
// rasteriser may take a pixel in or leave it out).

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "physics/SolidSphere.h"
#include "support/GlContext.h"

namespace {

constexpr int kSize = 96;  // pixels across the picture
constexpr int kLevelsOff = 2;
constexpr double kRimShare = 0.01;

// The old picture's pixels, red, green, blue from the bottom row up (as GL reads
// them); empty when the file cannot be read.
std::vector<unsigned char> oldSphere() {
    std::ifstream in(std::string(PINBALL_SOURCE_DIR) + "/tests/physics/old-sphere.ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, levels = 0;
    in >> magic >> width >> height >> levels;
    in.get();
    if (!in || magic != "P6" || width != kSize || height != kSize || levels != 255) return {};
    std::vector<unsigned char> topDown{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (topDown.size() != static_cast<size_t>(kSize * kSize * 3)) return {};
    std::vector<unsigned char> bottomUp;
    for (int row = kSize; row-- > 0;) {
        const auto start = topDown.begin() + row * kSize * 3;
        bottomUp.insert(bottomUp.end(), start, start + kSize * 3);
    }
    return bottomUp;
}

// The sphere lit by one white light from above right, with a tight highlight, seen
// tilted so that a pole and the strips round it show.
std::vector<unsigned char> drawnSphere() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(40.0, 1.0, 0.25, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLfloat direction[] = {1.0f, 2.0f, 3.0f, 0.0f};
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat grey[] = {0.4f, 0.4f, 0.4f, 1.0f};
    const GLfloat dark[] = {0.1f, 0.1f, 0.1f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dark);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 15.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glDisable(GL_COLOR_MATERIAL);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glTranslatef(0.0f, 0.0f, -0.7f);
    glRotatef(-60.0f, 1.0f, 0.2f, 0.0f);
    drawSolidSphere(0.21f, 20, 20);
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(kSize * kSize * 3));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    return pixels;
}

TEST(SolidSphere, ShowsThePixelsOfTheBallsOldSphere) {
    ensureGlContext();
    const std::vector<unsigned char> before = oldSphere();
    ASSERT_FALSE(before.empty()) << "tests/physics/old-sphere.ppm is missing or damaged";
    const std::vector<unsigned char> now = drawnSphere();
    int covered = 0, off = 0, worst = 0;
    for (size_t i = 0; i < now.size(); i += 3) {
        covered += before[i] + before[i + 1] + before[i + 2] > 0 ? 1 : 0;
        int difference = 0;
        for (size_t c = 0; c < 3; ++c) difference = std::max(difference, std::abs(now[i + c] - before[i + c]));
        off += difference > kLevelsOff ? 1 : 0;
        worst = std::max(worst, difference);
    }
    EXPECT_GT(covered, kSize * kSize / 4) << "the sphere should fill much of the picture";
    EXPECT_LE(off, static_cast<int>(kRimShare * covered)) << "worst difference " << worst << " levels";
    RecordProperty("pixels_off", off);
}

}  // namespace
