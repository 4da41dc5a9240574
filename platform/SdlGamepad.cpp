/*
 * Keeps at most one game controller open and adds its held buttons, triggers and stick to the key
 * states. Device events decide which pad is open: a new one is taken only while there is none, and
 * losing the open one moves on to another still plugged in. Keys are only ever set here, so a key
 * already down in the table stays down.
 */
#include "platform/SdlGamepad.h"

namespace {
// A trigger or the stick counts once it is pushed past half its travel.
constexpr int kHalfTravel = SDL_JOYSTICK_AXIS_MAX / 2;
constexpr int kTowardsMinus = -1;
constexpr int kTowardsPlus = 1;

void press(KeyStates& keys, std::uint8_t code) { keys[code] = kKeyDownBit; }
}  // namespace

SdlGamepad& SdlGamepad::instance() {
    static SdlGamepad pad;
    return pad;
}

SdlGamepad::~SdlGamepad() { close(); }

bool SdlGamepad::start() { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

void SdlGamepad::handleDeviceEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && controller == nullptr) {
        // For an added device, which is an index into the device list; for a removed one it is the
        // instance id, hence the comparison with openId.
        open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && event.cdevice.which == openId) {
        close();
        openAnyPlugged();
    }
}

void SdlGamepad::pressHeldKeys(KeyStates& keys) {
    if (controller == nullptr) return;
    if (isHeld(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) || isPastHalf(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTowardsPlus)) {
        press(keys, KeyCode::leftShift);
    }
    if (isHeld(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) || isPastHalf(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTowardsPlus)) {
        press(keys, KeyCode::rightShift);
    }
    if (isHeld(SDL_CONTROLLER_BUTTON_A)) press(keys, KeyCode::space);
    if (isHeld(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || isPastHalf(SDL_CONTROLLER_AXIS_LEFTX, kTowardsMinus)) {
        press(keys, KeyCode::z);
    }
    if (isHeld(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || isPastHalf(SDL_CONTROLLER_AXIS_LEFTX, kTowardsPlus)) {
        press(keys, KeyCode::slash);
    }
    pressStartKey(keys);
    if (isHeld(SDL_CONTROLLER_BUTTON_BACK)) press(keys, KeyCode::h);
}

// A shoulder button held at any call while Start is down switches n to e, and extendedChord keeps
// it so until Start is released. Letting go of the shoulder first therefore does not turn into n.
void SdlGamepad::pressStartKey(KeyStates& keys) {
    if (!isHeld(SDL_CONTROLLER_BUTTON_START)) {
        extendedChord = false;
        return;
    }
    extendedChord = extendedChord || isHeld(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
                    isHeld(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    press(keys, extendedChord ? KeyCode::e : KeyCode::n);
}

void SdlGamepad::open(int deviceIndex) {
    controller = SDL_GameControllerOpen(deviceIndex);
    openId = controller != nullptr ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) : -1;
}

void SdlGamepad::close() {
    if (controller != nullptr) SDL_GameControllerClose(controller);
    // openAnyPlugged searches only while this is null, and a second close does nothing.
    controller = nullptr;
    openId = -1;
    extendedChord = false;
}

// The device list may still hold the pad that went; it is no game controller any more.
void SdlGamepad::openAnyPlugged() {
    const int count = SDL_NumJoysticks();
    // A pad that fails to open leaves controller null, so the search goes on to the next.
    for (int index = 0; index < count && controller == nullptr; ++index) {
        if (SDL_IsGameController(index) == SDL_TRUE) open(index);
    }
}

bool SdlGamepad::isHeld(SDL_GameControllerButton button) const {
    return SDL_GameControllerGetButton(controller, button) != 0;
}

bool SdlGamepad::isPastHalf(SDL_GameControllerAxis axis, int direction) const {
    // The direction flips the sign: a stick at -20000 towards minus gives 20000, past the 16383
    // threshold, while towards plus it stays negative.
    return SDL_GameControllerGetAxis(controller, axis) * direction > kHalfTravel;
}
