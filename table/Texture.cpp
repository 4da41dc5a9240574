/*
 * Turns image data into mipmapped GL textures and sets the state for laying painted ones over the
 * scene. A material's file is read and uploaded on the first call of texture(), and the material
 * keeps the resulting name. Painted textures skip the file and take names from a counter of their
 * own. For an overlay, beginPaintedOverlay comes before glBegin, since GL rejects state changes
 * inside the block, and sendFlatSquare within it.
 */
#include "table/Texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/DebugChannel.h"
#include "platform/StandardError.h"
#include "table/BmpFile.h"
#include "table/Material.h"

namespace {

// The texture names are the game's own count, not glGenTextures: 1 for the first load.
int nextTextureName = 1;
unsigned int nextOwnTextureName = kOwnTextureNames;

void upload(const BmpImage& image, int textureName) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textureName));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<float>(GL_REPEAT));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<float>(GL_REPEAT));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<float>(GL_LINEAR));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<float>(GL_LINEAR_MIPMAP_NEAREST));
    // The mode belongs to the texture unit, not to this texture: it stays in force until another
    // call changes it, as beginPaintedOverlay does.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<float>(GL_REPLACE));
    // The rows are packed (3 * width bytes each): GL must not look for row padding,
    // or it would read past the end of the pixels.
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    // A row of 5 texels is 15 bytes; at an alignment of 4 GL would step 16 to the next.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}

}  // namespace

int loadTexture(const std::string& fileName, std::string& problem) {
    const std::optional<BmpImage> image = readBmpFile(fileName, problem);
    if (!image) return -1;
    // The count moves on only after a successful read, so a failure leaves no gap: if the second
    // file fails, the third gets name 2.
    const int name = nextTextureName;
    upload(*image, name);
    ++nextTextureName;
    return name;
}

int Material::texture() {
    if (textureTried) return textureId;
    // Set before the load, so that a file that failed is not tried again at the next draw;
    // Mesh::draw takes the -1 as no texture.
    textureTried = true;
    if (!textureFile || textureFile->empty()) return textureId;  // the material names no texture
    debugPrintf("Attempting to load texture '%s'...", textureFile->c_str());
    std::string problem;
    textureId = loadTexture(*textureFile, problem);
    debugWrite(textureId >= 0 ? " success!\n" : " failure.\n");
    // Standard error is the debug channel's stream too: the reason follows the line it
    // would otherwise cut in two.
    if (!problem.empty()) printStandardError("%s\n", problem.c_str());
    return textureId;
}

unsigned int uploadPaintedTexture(int width, int height, const unsigned char* rgba) {
    const unsigned int name = nextOwnTextureName++;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    return name;
}

void beginPaintedOverlay(unsigned int texture, OverlayBlend blend) {
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // With alpha 0.25, over keeps 0.75 of the colour beneath, while add keeps all of it and can
    // only brighten.
    glBlendFunc(GL_SRC_ALPHA, blend == OverlayBlend::add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// The corners run counter-clockwise seen from above, so by GL's default winding the front faces
// up. The side is twice reach: 0.5 about x 2 spans 1.5 to 2.5.
void sendFlatSquare(float x, float y, float z, float reach) {
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x - reach, y, z + reach);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x + reach, y, z + reach);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x + reach, y, z - reach);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x - reach, y, z - reach);
}
