// Drawing the ball (see Ball.h), built into the window's library.

#include "physics/Ball.h"

#include <GL/gl.h>

#include "physics/ChromeReflection.h"
#include "physics/SolidSphere.h"
#include "table/Material.h"

namespace {

// Looks of the ball: polished steel, a light grey that shows the room it reflects
// (physics/ChromeReflection.h) with tight white highlights, not glowing.
constexpr float kBallGrey = 0.9f;
constexpr float kBallSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kBallShininess = 60.0f;
constexpr int kSphereSlices = 20;
constexpr int kSphereStacks = 20;

}  // namespace

void Ball::draw() const {
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(kBallGrey, kBallGrey, kBallGrey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kBallSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kBallShininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kNoEmission);

    beginChromeReflection();
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    if (sphereList == 0) {
        sphereList = glGenLists(1);
        glNewList(sphereList, GL_COMPILE);
        drawSolidSphere(ballRadius, kSphereSlices, kSphereStacks);
        glEndList();
    }
    glCallList(sphereList);
    glPopMatrix();
    endChromeReflection();

    glDisable(GL_COLOR_MATERIAL);
}
