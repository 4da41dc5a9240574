#include "platform/SdlInputDevices.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/LetterKeys.h"
#include "platform/PixelDensity.h"

namespace {
struct KeyBinding {
    SDL_Scancode scancode;
    std::uint8_t code;   ///< DirectInput key code of the same physical key
};

// The whole keyboard by physical position: main block, function keys, the keys
// between the main block and the keypad, and the keypad.
constexpr KeyBinding kKeyMap[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},       {SDL_SCANCODE_1, 0x02},            {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},            {SDL_SCANCODE_4, 0x05},            {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},            {SDL_SCANCODE_7, 0x08},            {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},            {SDL_SCANCODE_0, 0x0B},            {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},       {SDL_SCANCODE_BACKSPACE, 0x0E},    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},            {SDL_SCANCODE_W, 0x11},            {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},            {SDL_SCANCODE_T, 0x14},            {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},            {SDL_SCANCODE_I, 0x17},            {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},            {SDL_SCANCODE_LEFTBRACKET, 0x1A},  {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},       {SDL_SCANCODE_LCTRL, 0x1D},        {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},            {SDL_SCANCODE_D, 0x20},            {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},            {SDL_SCANCODE_H, 0x23},            {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},            {SDL_SCANCODE_L, 0x26},            {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},   {SDL_SCANCODE_GRAVE, 0x29},        {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},    {SDL_SCANCODE_Z, 0x2C},            {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},            {SDL_SCANCODE_V, 0x2F},            {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},            {SDL_SCANCODE_M, 0x32},            {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},       {SDL_SCANCODE_SLASH, 0x35},        {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},  {SDL_SCANCODE_LALT, 0x38},         {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},     {SDL_SCANCODE_F1, 0x3B},           {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},           {SDL_SCANCODE_F4, 0x3E},           {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},           {SDL_SCANCODE_F7, 0x41},           {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},           {SDL_SCANCODE_F10, 0x44},          {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},   {SDL_SCANCODE_KP_7, 0x47},         {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},         {SDL_SCANCODE_KP_MINUS, 0x4A},     {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},         {SDL_SCANCODE_KP_6, 0x4D},         {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},         {SDL_SCANCODE_KP_2, 0x50},         {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},         {SDL_SCANCODE_KP_PERIOD, 0x53},    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},          {SDL_SCANCODE_F12, 0x58},          {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},        {SDL_SCANCODE_KP_DIVIDE, 0xB5},    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},         {SDL_SCANCODE_PAUSE, 0xC5},        {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},           {SDL_SCANCODE_PAGEUP, 0xC9},       {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},        {SDL_SCANCODE_END, 0xCF},          {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},     {SDL_SCANCODE_INSERT, 0xD2},       {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},         {SDL_SCANCODE_RGUI, 0xDC},         {SDL_SCANCODE_APPLICATION, 0xDD},
};

// DirectInput's mouse buttons are left, right, middle, fourth; SDL numbers them
// left, middle, right, fourth.
constexpr Uint32 kButtonMasks[] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};

bool isInForeground(SDL_Window* window) { return SDL_GetKeyboardFocus() == window; }

// The set-up both devices share: the cooperative level ties a device to the game
// window, so it needs one. Delivery itself needs no claim at start: SDL hands the
// input to whichever window has the focus, and every read checks that it is ours
// (the window may well not have been given the focus yet this early).
DeviceSetup setUpForWindow(SDL_Window* window) {
    return window != nullptr ? DeviceSetup::ready : DeviceSetup::cooperativeLevelFailed;
}

// SDL's state tables show only the present: a key pressed and released between two
// polls would never be seen. A watch on SDL's events remembers every press since the
// last read, and a read sees such a key as down once.
class SdlKeyboard final : public KeyboardDevice {
public:
    explicit SdlKeyboard(SDL_Window* window) : gameWindow(window) { SDL_AddEventWatch(rememberPress, this); }
    ~SdlKeyboard() override { SDL_DelEventWatch(rememberPress, this); }
    SdlKeyboard(const SdlKeyboard&) = delete;
    SdlKeyboard& operator=(const SdlKeyboard&) = delete;

    DeviceSetup setUp() override {
        int count = 0;
        sdlKeys = SDL_GetKeyboardState(&count);
        if (count < kMappedScancodeCount) return DeviceSetup::dataFormatFailed;
        keyCount = std::min(static_cast<std::size_t>(count), heldOrPressed.size());
        return setUpForWindow(gameWindow);
    }

    bool acquire() override { return isInForeground(gameWindow); }

    DeviceStatus read(KeyStates& keys) override {
        // Presses stay remembered: SDL gives the window the focus a moment after the
        // keys start coming, and a tap in that moment still counts.
        if (!isInForeground(gameWindow)) return DeviceStatus::inputLost;
        for (std::size_t i = 0; i < keyCount; ++i) heldOrPressed[i] = sdlKeys[i] | pressedSinceRead[i];
        pressedSinceRead.fill(0);
        mapKeyboardState({heldOrPressed.data(), keyCount}, keys);
        readLettersByLabel({heldOrPressed.data(), keyCount}, keys, SDL_GetScancodeFromKey);
        return DeviceStatus::ok;
    }

private:
    static int SDLCALL rememberPress(void* keyboard, SDL_Event* event) {
        if (event->type == SDL_KEYDOWN && event->key.keysym.scancode < SDL_NUM_SCANCODES) {
            static_cast<SdlKeyboard*>(keyboard)->pressedSinceRead[event->key.keysym.scancode] = 1;
        }
        return 1;
    }

    SDL_Window* gameWindow;
    const Uint8* sdlKeys = nullptr;   ///< SDL's own table, valid for the whole run
    std::size_t keyCount = 0;
    std::array<Uint8, SDL_NUM_SCANCODES> pressedSinceRead{};
    std::array<Uint8, SDL_NUM_SCANCODES> heldOrPressed{};
};

// The buttons are remembered as the keys are: a click between two polls reads as held once.
class SdlMouse final : public MouseDevice {
public:
    explicit SdlMouse(SDL_Window* window) : gameWindow(window) { SDL_AddEventWatch(rememberPress, this); }
    ~SdlMouse() override { SDL_DelEventWatch(rememberPress, this); }
    SdlMouse(const SdlMouse&) = delete;
    SdlMouse& operator=(const SdlMouse&) = delete;

    DeviceSetup setUp() override {
        const DeviceSetup result = setUpForWindow(gameWindow);
        if (result == DeviceSetup::ready) dropPendingMotion();
        return result;
    }

    // Motion made while the window was away is not the player's drag.
    bool acquire() override {
        if (!isInForeground(gameWindow)) return false;
        dropPendingMotion();
        return true;
    }

    DeviceStatus read(MouseState& state) override {
        if (!isInForeground(gameWindow)) return DeviceStatus::inputLost;
        int x = 0;
        int y = 0;
        const Uint32 buttons = SDL_GetRelativeMouseState(&x, &y) | pressedSinceRead;
        pressedSinceRead = 0;
        // In drawable pixels, as the viewport that a drag is measured against.
        const int scale = pixelsPerPoint(gameWindow);
        state.x = x * scale;
        state.y = y * scale;
        state.wheel = 0;   // the wheel arrives only as window events, and the game has no use for it
        for (std::size_t i = 0; i < state.buttons.size(); ++i) {
            state.buttons[i] = (buttons & kButtonMasks[i]) != 0 ? kKeyDownBit : 0;
        }
        return DeviceStatus::ok;
    }

private:
    static void dropPendingMotion() { SDL_GetRelativeMouseState(nullptr, nullptr); }

    static int SDLCALL rememberPress(void* mouse, SDL_Event* event) {
        if (event->type == SDL_MOUSEBUTTONDOWN) static_cast<SdlMouse*>(mouse)->pressedSinceRead |= SDL_BUTTON(event->button.button);
        return 1;
    }

    SDL_Window* gameWindow;
    Uint32 pressedSinceRead = 0;   ///< SDL button masks
};
}  // namespace

bool SdlInputSystem::start() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

std::unique_ptr<KeyboardDevice> SdlInputSystem::createKeyboard() { return std::make_unique<SdlKeyboard>(gameWindow); }

std::unique_ptr<MouseDevice> SdlInputSystem::createMouse() { return std::make_unique<SdlMouse>(gameWindow); }

void mapKeyboardState(std::span<const Uint8> sdlKeys, KeyStates& keys) {
    keys.fill(0);
    for (const KeyBinding& binding : kKeyMap) {
        const auto scancode = static_cast<std::size_t>(binding.scancode);
        if (scancode < sdlKeys.size() && sdlKeys[scancode] != 0) keys[binding.code] = kKeyDownBit;
    }
}
