#include "app/StartUp.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "app/Display.h"
#include "app/WindowEvents.h"
#include "game/Game.h"
#include "platform/DebugChannel.h"
#include "platform/MixerSound.h"
#include "platform/Process.h"
#include "table/Level.h"
#include "view/Camera.h"

namespace {
const char* const kHeightFile = "height.txt";

// Perspective: 45 degrees vertical, near 0.25, far 500, fixed at start-up.
constexpr double kFieldOfViewDegrees = 45.0;
constexpr double kNearPlane = 0.25;
constexpr double kFarPlane = 500.0;

void setUpProjection() {
    const Display& display = Display::instance();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, static_cast<double>(display.width) / static_cast<double>(display.height),
                   kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
}

void setUpFixedState() {
    const GLfloat globalAmbient[] = {0.8f, 0.8f, 0.8f, 1.0f};
    glClearColor(0, 0, 0, 0);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_NORMALIZE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, globalAmbient);
}

struct LightSetting {
    GLenum light;
    GLfloat diffuse[4];
    GLfloat specular[4];
    GLfloat direction[4];  // w = 0: a directional light, fixed relative to the eye
    bool enabled;
};

// Lights 1 and 3 are configured but stay off.
const LightSetting kLights[] = {
    {GL_LIGHT0, {0.5f, 0.5f, 0.5f, 1}, {0.8f, 0.8f, 0.8f, 1}, {10, 5, -20, 0}, true},
    {GL_LIGHT1, {0.5f, 0.5f, 0.5f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 5, -20, 0}, false},
    {GL_LIGHT2, {0.5f, 0.5f, 0.5f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 5, 0, 0}, true},
    {GL_LIGHT3, {0.5f, 0.5f, 0.5f, 1}, {0.8f, 0.8f, 0.8f, 1}, {10, 5, 0, 0}, false},
    {GL_LIGHT4, {0.8f, 0.8f, 0.8f, 1}, {0.2f, 0.2f, 0.2f, 1}, {5, 5, -10, 0}, true},
};

void setUpLights() {
    glLoadIdentity();  // directions are given in eye space, once
    for (const LightSetting& setting : kLights) {
        glLightfv(setting.light, GL_DIFFUSE, setting.diffuse);
        glLightfv(setting.light, GL_SPECULAR, setting.specular);
        glLightfv(setting.light, GL_POSITION, setting.direction);
        if (setting.enabled) {
            glEnable(setting.light);
        } else {
            glDisable(setting.light);
        }
    }
}

// The level lives until the process ends: the world and the game point into it.
const Level& loadLevelOrExit() {
    static Level level;
    if (!level.load(kLevelFile)) {
        debugWrite("Failed to load level.\n");
        exitFatal();
    }
    debugWrite("Level loaded correctly.\n");
    return level;
}

// The sounds come from the working folder, like the table. Without an audio device
// the game plays silently.
void openSound() {
    static MixerSound sound;  // lives until the process ends
    if (sound.open()) Game::instance().setSoundSink(&sound);
}
}  // namespace

const Level& startUp() {
    setUpProjection();
    setUpFixedState();
    setUpLights();
    const Level& level = loadLevelOrExit();
    Game& game = Game::instance();
    buildHudFont();
    game.loadHighScores();
    game.bindLevel(level, kHeightFile);
    game.addMission(makeTableMission());
    placeCameraAtStart();
    openSound();
    return level;
}

// Looks at the middle of the table from above the player's end.
void placeCameraAtStart() {
    constexpr float kStartPitch = 0.82486898f;
    Camera& camera = Camera::instance();
    camera.setTarget({5, 0, -9});
    camera.setPitch(kStartPitch);
    camera.setYaw(0);
    camera.setDistance(15);
}
