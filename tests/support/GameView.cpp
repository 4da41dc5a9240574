/*
 * Sets up a fixed camera and lighting for as long as the object lives. The constructor saves the
 * attributes and then both matrices; the destructor undoes this in reverse. The attributes come
 * back last because they include the matrix mode, which the destructor itself changes.
 */
#include "support/GameView.h"

#include <GL/gl.h>
#include <GL/glu.h>

GameView::GameView() {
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
    // GL transforms this by the current modelview, still identity here, so the light stays fixed
    // to the eye; w = 0 makes it a direction.
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glEnable(GL_LIGHT0);
    gluLookAt(5.0, 12.0, 4.0, 5.0, 0.0, -9.0, 0.0, 1.0, 0.0);
}

GameView::~GameView() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
