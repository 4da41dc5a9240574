#pragma once
// The keyboard and the mouse as the game polls them, once per frame: the keyboard as
// 256 key states by DirectInput key code, the mouse as relative motion and buttons.
// An InputSystem makes the devices; whoever asks for a device owns it.

#include <array>
#include <cstdint>
#include <memory>

// One byte per DirectInput key code; a key is down when its high bit is set.
using KeyStates = std::array<std::uint8_t, 256>;

inline constexpr std::uint8_t kKeyDownBit = 0x80;

// The DirectInput codes of the keys the game uses, named after the keys of a US layout.
namespace KeyCode {
inline constexpr std::uint8_t escape = 0x01;
inline constexpr std::uint8_t q = 0x10;
inline constexpr std::uint8_t e = 0x12;
inline constexpr std::uint8_t p = 0x19;
inline constexpr std::uint8_t leftShift = 0x2A;
inline constexpr std::uint8_t z = 0x2C;
inline constexpr std::uint8_t h = 0x23;
inline constexpr std::uint8_t n = 0x31;
inline constexpr std::uint8_t m = 0x32;
inline constexpr std::uint8_t slash = 0x35;
inline constexpr std::uint8_t rightShift = 0x36;
inline constexpr std::uint8_t space = 0x39;
inline constexpr std::uint8_t f11 = 0x57;
inline constexpr std::uint8_t home = 0xC7;
}  // namespace KeyCode

inline bool isKeyDown(const KeyStates& keys, std::uint8_t code) { return (keys[code] & kKeyDownBit) != 0; }

// The mouse since the previous read: motion in device counts, the wheel, and the
// buttons (left, right, middle, fourth), each down when its high bit is set.
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;               ///< positive is down
    std::int32_t wheel = 0;
    std::array<std::uint8_t, 4> buttons = {0, 0, 0, 0};
};

// Where each button sits in MouseState::buttons.
namespace MouseButton {
inline constexpr int left = 0;
inline constexpr int middle = 2;
}  // namespace MouseButton

// The outcome of one read.
enum class DeviceStatus {
    ok,
    inputLost,      ///< the system took the device away (the window lost the foreground)
    notAcquired,    ///< delivery has not been started
    otherError,     ///< the device is gone for another reason
};

// How a device's set-up ended; its steps run in this order and stop at the first failure.
enum class DeviceSetup { ready, dataFormatFailed, cooperativeLevelFailed, acquireFailed };

class InputDevice {
public:
    virtual ~InputDevice() = default;

    // Sets the data format and the cooperative level, then starts delivery.
    virtual DeviceSetup setUp() = 0;

    // Resumes delivery after the device was taken away; false while it cannot be had.
    virtual bool acquire() = 0;
};

class KeyboardDevice : public InputDevice {
public:
    // Fills keys on success; on failure keys keep what they held.
    virtual DeviceStatus read(KeyStates& keys) = 0;
};

class MouseDevice : public InputDevice {
public:
    // Fills state on success; on failure state keeps what it held.
    virtual DeviceStatus read(MouseState& state) = 0;
};

class InputSystem {
public:
    virtual ~InputSystem() = default;

    // False when the platform has no input to give; no device is asked for then.
    virtual bool start() = 0;

    // A device that still needs its set-up, or nullptr when none can be made.
    virtual std::unique_ptr<KeyboardDevice> createKeyboard() = 0;
    virtual std::unique_ptr<MouseDevice> createMouse() = 0;
};
