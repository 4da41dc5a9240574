/*
 * Sends geometry to GL call by call, with the material state set just before it. A mesh goes
 * through setMeshMaterial, then its texture if it has one, then its triangles in index order; the
 * ball sets its own material and is shifted into place.
 */
#include "support/DirectDrawing.h"

#include <GL/gl.h>

#include "physics/Ball.h"
#include "physics/ChromeReflection.h"
#include "physics/SolidSphere.h"
#include "table/Material.h"
#include "table/MeshKinds.h"

void setMeshMaterial(const Mesh& mesh) {
    if (const Material* material = mesh.material()) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material->ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material->diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material->specular);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material->shininess());
    } else {
        glColor3f(1.0f, 1.0f, 1.0f);
    }
}

void drawMeshDirectly(const Mesh& mesh, const float emission[4]) {
    if (dynamic_cast<const HoleMesh*>(&mesh) != nullptr) return;
    const bool bumper = dynamic_cast<const BumperMesh*>(&mesh) != nullptr;
    // Emission is GL state that outlasts the mesh, so it goes back to none after the triangles;
    // otherwise whatever is drawn next would glow too.
    if (bumper) glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    setMeshMaterial(mesh);
    // A mesh without a material counts as untextured (-1), so the texture is begun and ended under
    // the same test.
    const int texture = mesh.material() != nullptr ? mesh.material()->textureId : -1;
    if (texture >= 0) mesh.showTextureOnBox(texture);
    for (int i = 0; i < mesh.triangleCount(); ++i) mesh.triangle(i).draw();
    if (texture >= 0) Mesh::endTexture();
    if (bumper) glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kNoEmission);
}

void drawBallDirectly(const Ball& ball) {
    const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0.9f, 0.9f, 0.9f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 60.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kNoEmission);
    beginChromeReflection();
    // Push and pop keep the ball's shift out of later drawing.
    glPushMatrix();
    glTranslatef(ball.position().x, ball.position().y, ball.position().z);
    drawSolidSphere(ball.radius(), 20, 20);
    glPopMatrix();
    endChromeReflection();
    glDisable(GL_COLOR_MATERIAL);
}
