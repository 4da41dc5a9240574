// The mesh kinds' drawing (see MeshKinds.h), built into the window's library.

#include "table/MeshKinds.h"

#include <GL/gl.h>

#include "table/Material.h"

void BumperMesh::draw() {
    const float* emission = kNoEmission;
    if (lit) {
        // A bumper without a material has no glow colour: it shows no emission.
        if (material() != nullptr) emission = material()->glow;
        --flashFrames;
        if (flashFrames == 0) lit = false;  // this draw still glows
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    Mesh::draw();
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kNoEmission);
}
