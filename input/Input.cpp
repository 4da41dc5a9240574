#include "input/Input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/DebugChannel.h"
#include "table/TableFrame.h"

namespace {
// Tilt rule: nudging on more than kTiltLimit counted frames, each within
// kTiltWindowSeconds of the one before, tilts the game; the flippers stay dead until
// the count is forgiven (a pause of kTiltWindowSeconds) and kTiltLockSeconds more
// have passed, about 5 s after the last nudge.
constexpr float kTiltWindowSeconds = 3.0f;
constexpr std::int32_t kTiltLimit = 7;       // frames: holding Z from rest tilts from the 10th frame
constexpr float kTiltLockSeconds = 2.0f;

// Pressing a nudge key turns the view by 3 degrees (pi taken as 3.14159) towards the
// shove, releasing it turns it back: the table seems to jolt.
constexpr float kNudgeViewTurn = 0.052359834f;   // radians

// Holding the launcher key for kFullChargeSeconds or longer fires at full power.
constexpr float kFullChargeSeconds = 1.0f;
constexpr double kFullLaunchPower = table_frame::kFullLaunchSpeed;

// A drag across the whole viewport turns the camera by pi (as 3.14159) radians.
constexpr double kRadiansPerViewport = 3.14159;
// A move of this fraction of the viewport or more in one frame is a jump (the cursor
// came back into the window, say), not a drag, and turns nothing.
constexpr int kJumpFractionOfViewport = 6;

struct SetupMessages {
    const char* create;
    const char* dataFormat;
    const char* cooperativeLevel;
    const char* acquire;
};

// A keyboard that cannot be made is reported as its format step, as the game always has.
constexpr SetupMessages kKeyboardSetup{"Failed to set keyboard format\n", "Failed to set keyboard format\n",
                                       "Failed to set keyboard coop level\n", "Failed to acquire keyboard\n"};
constexpr SetupMessages kMouseSetup{"Failed to create mouse\n", "Failed to create mouse format\n",
                                    "Failed to set mouse coop level\n", "Failed to acquire mouse\n"};

struct PollMessages {
    const char* reacquireFailed;
    const char* lost;
};

// "Keyobard" is the game's own spelling of that line.
constexpr PollMessages kKeyboardPoll{"Failed to reacquire keyboard while polling\n", "Keyobard lost while polling\n"};
constexpr PollMessages kMousePoll{"Failed to reacquire mouse when polling\n", "Mouse lost while polling\n"};

const char* setupFailure(DeviceSetup result, const SetupMessages& messages) {
    switch (result) {
    case DeviceSetup::ready: return nullptr;
    case DeviceSetup::dataFormatFailed: return messages.dataFormat;
    case DeviceSetup::cooperativeLevelFailed: return messages.cooperativeLevel;
    case DeviceSetup::acquireFailed: return messages.acquire;
    }
    return messages.acquire;
}

// The device when its set-up went through; otherwise its line is written and the device released.
template <typename Device>
std::unique_ptr<Device> setUpDevice(std::unique_ptr<Device> device, const SetupMessages& messages) {
    if (device == nullptr) {
        debugWrite(messages.create);
        return nullptr;
    }
    const char* failure = setupFailure(device->setUp(), messages);
    if (failure == nullptr) return device;
    debugWrite(failure);
    return nullptr;
}

// Whether a read delivered. A device the system took away is acquired again, so
// input resumes by itself on a later frame. A failure's line is written when the
// device starts failing, not on every frame it goes on failing (an unfocused window
// would write two lines a frame); a good read ends the failing spell.
bool readSucceeded(DeviceStatus status, InputDevice& device, const PollMessages& messages, bool& failing) {
    const char* message = nullptr;
    switch (status) {
    case DeviceStatus::ok: failing = false; return true;
    case DeviceStatus::inputLost:
    case DeviceStatus::notAcquired:
        if (!device.acquire()) message = messages.reacquireFailed;
        break;
    case DeviceStatus::otherError: message = messages.lost; break;
    }
    if (message != nullptr && !failing) debugWrite(message);
    failing = failing || message != nullptr;
    return false;
}

bool isSmallMove(std::int32_t difference, int viewportSize) {
    return std::abs(difference) < viewportSize / kJumpFractionOfViewport;
}

float dragAngle(std::int32_t difference, int viewportSize) {
    return static_cast<float>(static_cast<double>(difference) / viewportSize * kRadiansPerViewport);
}
}  // namespace

Input::Input(GameControls& gameControls) : controls(gameControls) {}

void Input::initDevices(InputSystem& system) {
    if (!system.start()) {
        debugWrite("Failed to initialize input\n");
        return;
    }
    keyboard = setUpDevice(system.createKeyboard(), kKeyboardSetup);
    if (keyboard == nullptr) return;
    mouse = setUpDevice(system.createMouse(), kMouseSetup);
}

bool Input::pollKeyboard() {
    if (keyboard == nullptr) return false;
    if (!readSucceeded(keyboard->read(keys), *keyboard, kKeyboardPoll, keyboardFailing)) return false;
    if (gamepad != nullptr) gamepad->pressHeldKeys(keys);
    return true;
}

bool Input::pollMouse() {
    if (mouse == nullptr) return false;
    if (!readSucceeded(mouse->read(mouseState), *mouse, kMousePoll, mouseFailing)) return false;
    accumulated.x += mouseState.x;
    accumulated.y += mouseState.y;
    return true;
}

void Input::updateMouseLook(int viewportWidth, int viewportHeight) {
    if (!pollMouse()) return;
    if (viewResetButton.wentDown((mouseState.buttons[MouseButton::middle] & kKeyDownBit) != 0)) {
        controls.resetView();
    }
    const bool dragging = (mouseState.buttons[MouseButton::left] & kKeyDownBit) != 0;
    // The first reading has nothing to measure against.
    if (dragging && previous.has_value()) {
        const std::int32_t dx = accumulated.x - previous->x;
        const std::int32_t dy = accumulated.y - previous->y;
        if (isSmallMove(dx, viewportWidth) && isSmallMove(dy, viewportHeight)) {
            controls.addYaw(dragAngle(dx, viewportWidth));
            controls.addPitch(dragAngle(dy, viewportHeight));   // moving the mouse down raises the pitch
        }
    }
    previous = accumulated;
}

float Input::launcherCharge() const {
    const float held = launcherTimer.elapsed();
    return held > kFullChargeSeconds ? kFullChargeSeconds : held;
}

bool Input::isTiltWarning() const { return tiltCount * 2 > kTiltLimit; }

void Input::handleCommandKeys() {
    const bool wasPaused = pause.isPaused();
    const bool polled = pollKeyboard();
    if (polled) actOnDesktopKeys();
    if (pause.isPaused() != wasPaused) holdTimers(pause.isPaused());
    if (!pause.isPaused()) {
        if (polled) actOnHeldKeys();
        // A failed poll changed no key state, so the edges find nothing new.
        actOnKeyEdges();
    } else if (polled && isQuitKeyDown()) {
        // While paused the game's keys keep their last states, so what changed meanwhile
        // acts on the first frame after it; quitting still works.
        controls.quit();
    }
    actOnSoundKey();
    announceTiltStart();
}

void Input::handleReplayKeys() {
    if (!pollKeyboard()) return;
    pause.onKeys(isDown(KeyCode::p), false);
    if (fullscreenKey.wentDown(isDown(KeyCode::f11))) controls.toggleFullscreen();
    if (isQuitKeyDown()) controls.quit();
    actOnSoundKey();
}

bool Input::anyKeyDown() const {
    return std::any_of(keys.begin(), keys.end(), [](std::uint8_t state) { return (state & kKeyDownBit) != 0; });
}

void Input::onFocusLost() {
    if (!pause.isPaused()) holdTimers(true);
    pause.onFocusLost();
}

void Input::actOnDesktopKeys() {
    pause.onKeys(isDown(KeyCode::p), isDown(KeyCode::leftShift) || isDown(KeyCode::rightShift));
    if (fullscreenKey.wentDown(isDown(KeyCode::f11))) controls.toggleFullscreen();
    if (viewResetKey.wentDown(isDown(KeyCode::home))) controls.resetView();
}

void Input::holdTimers(bool hold) {
    for (Stopwatch* timer : {&tiltWindow, &tiltLock, &launcherTimer}) {
        if (hold) {
            timer->hold();
        } else {
            timer->resume();
        }
    }
}

void Input::actOnHeldKeys() {
    if (isQuitKeyDown()) {
        controls.quit();   // the game ends here
        return;
    }
    spaceNow = isDown(KeyCode::space);
    updateTilt();
    if (!tilted) pressFlippers();
    zKeyNow = nudgeWhileDown(KeyCode::z, kNudgeRight);
    slashKeyNow = nudgeWhileDown(KeyCode::slash, kNudgeLeft);
    helpKeyNow = isDown(KeyCode::h);
    if (isDown(KeyCode::n)) controls.newGame();
    if (isDown(KeyCode::e)) controls.newExtendedGame();
}

void Input::updateTilt() {
    if (tiltWindow.elapsed() > kTiltWindowSeconds) tiltCount = 0;
    // While the count stays over the limit the lock keeps starting over.
    if (tiltCount > kTiltLimit) {
        tilted = true;
        tiltLock.restart();
    }
    if (tiltLock.elapsed() > kTiltLockSeconds) tilted = false;
}

// Flipper keys act on every frame they are held, not only when they go down.
void Input::pressFlippers() {
    leftNow = isDown(KeyCode::leftShift);
    if (leftNow) controls.pressLeftFlipper();
    rightNow = isDown(KeyCode::rightShift);
    if (rightNow) controls.pressRightFlipper();
}

bool Input::nudgeWhileDown(std::uint8_t key, const Vector3& impulse) {
    if (!isDown(key)) return false;
    // The first tilt-key frame after a pause of the whole window does not count.
    if (tiltWindow.elapsed() < kTiltWindowSeconds) ++tiltCount;
    tiltWindow.restart();
    controls.nudge(impulse);
    return true;
}

void Input::actOnKeyEdges() {
    if (spaceNow != spaceBefore) toggleLauncher();
    if (zKeyNow != zKeyBefore) controls.addYaw(zKeyNow ? -kNudgeViewTurn : kNudgeViewTurn);
    if (slashKeyNow != slashKeyBefore) controls.addYaw(slashKeyNow ? kNudgeViewTurn : -kNudgeViewTurn);
    // Help starts hidden with its key up, so it shows exactly while H is held.
    if (helpKeyNow != helpKeyBefore) helpShown = !helpShown;
    leftBefore = leftNow;
    rightBefore = rightNow;
    spaceBefore = spaceNow;
    zKeyBefore = zKeyNow;
    slashKeyBefore = slashKeyNow;
    helpKeyBefore = helpKeyNow;
}

// M switches the game's sound off when it goes down, and on again at the next press.
// The choice holds for the rest of the run; a new game keeps it.
void Input::actOnSoundKey() {
    // A failed poll leaves the key states as they were, so it finds no new press.
    const bool soundKeyNow = isDown(KeyCode::m);
    if (soundKeyNow && !soundKeyBefore) controls.toggleSound();
    soundKeyBefore = soundKeyNow;
}

// The game hears when the table tilts, for its warning sound.
void Input::announceTiltStart() {
    if (tilted && !tiltedBefore) controls.tiltBegan();
    tiltedBefore = tilted;
}

// Charging starts when the launcher key goes down and fires when it comes up.
void Input::toggleLauncher() {
    launcherCharging = !launcherCharging;
    if (launcherCharging) {
        launcherTimer.restart();
        return;
    }
    controls.launch(static_cast<float>(launcherCharge() * kFullLaunchPower));
}
