// The one Input of the program, wired to the one game, its camera, the display and
// the window's shutdown: the program's singletons meet here, in app/, and nowhere below.

#include "app/Display.h"
#include "app/PlayRecording.h"
#include "app/Shutdown.h"
#include "app/StartUp.h"
#include "game/Game.h"
#include "input/Input.h"
#include "view/Camera.h"

namespace {
class PlayingControls final : public GameControls {
public:
    void pressLeftFlipper() override { Game::instance().pressLeftFlipper(); }
    void pressRightFlipper() override { Game::instance().pressRightFlipper(); }
    void nudge(const Vector3& impulse) override { Game::instance().nudge(impulse); }
    void launch(float power) override { Game::instance().launch(power); }
    void newGame() override { Game::instance().newGame(); }
    void newExtendedGame() override { Game::instance().newExtendedGame(); }
    void quit() override { shutdownGame(); }
    void addYaw(float radians) override { Camera::instance().addYaw(radians); }
    void addPitch(float radians) override { Camera::instance().addPitch(radians); }
    void resetView() override { placeCameraAtStart(); }
    void toggleFullscreen() override { Display::instance().window.toggleFullscreen(); }
    void toggleSound() override { Game::instance().toggleSound(); }
    void tiltBegan() override { Game::instance().tiltBegan(); }
};
}  // namespace

RecordingControls& playerControls() {
    static PlayingControls playing;
    static RecordingControls recorded(playing);
    return recorded;
}

Input& Input::instance() {
    static Input input(playerControls());
    return input;
}
