#pragma once
// Input: the keyboard and the mouse, polled once per frame, and what the player does
// with them: the command keys (quit, flippers, launcher, nudging under the tilt rule,
// help, new game, new extended game) and the left-button drag that orbits the camera.
// Input owns its two devices; either may be absent, and then it acts as if nothing
// arrived. The controls it acts on are a link it does not own.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Stopwatch.h"
#include "input/GameControls.h"
#include "input/KeyEdge.h"
#include "input/Pause.h"
#include "platform/GamepadDevice.h"
#include "platform/InputDevices.h"

class Input {
public:
    // The one Input, acting on the one game, its camera and the window; made on first
    // use. It is wired in app/InputWiring.cpp.
    static Input& instance();

    explicit Input(GameControls& controls);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Sets up the keyboard, then the mouse. The first step that fails writes its line
    // and leaves its device absent; without a keyboard the mouse is not tried.
    void initDevices(InputSystem& system);
    // Adds a gamepad (not owned, it outlives the Input) whose buttons press keys.
    void attachGamepad(GamepadDevice& pad) { gamepad = &pad; }

    // Reads the keys, and the gamepad's on top; false when there is no keyboard or the
    // read failed. A failure's line is written once per spell of failing polls.
    bool pollKeyboard();
    // Reads the mouse and adds its motion to the totals; false when there is no mouse or the read failed.
    bool pollMouse();

    // Polls the keyboard and acts on the keys; once per frame, before the mouse drag and
    // the game step. While paused only the pause, flipper (to resume), window, sound and
    // quit keys act, and the launcher and tilt timers stand still.
    void handleCommandKeys();
    // In place of the command keys while a replay plays in the window: the pause key
    // pauses and resumes it (the flipper keys do not), the quit keys end the run, and
    // the fullscreen and sound keys act as in play. No other key plays.
    void handleReplayKeys();
    // Some key (or a gamepad button standing for one) was down at the last poll.
    bool anyKeyDown() const;

    // Polls the mouse and orbits the camera while the left button is held, measured
    // against a viewport of the given size in pixels; once per frame after the command keys.
    void updateMouseLook(int viewportWidth, int viewportHeight);

    bool isLauncherCharging() const { return launcherCharging; }
    // Seconds the launcher key has been held, at most 1.
    float launcherCharge() const;
    bool isTilted() const { return tilted; }
    bool isHelpShown() const { return helpShown; }
    // The tilt count is over half its limit: more nudging soon tilts the game.
    bool isTiltWarning() const;
    bool isPaused() const { return pause.isPaused(); }
    // The game window lost the keyboard focus: the game pauses until a key resumes it.
    void onFocusLost();

private:
    struct MouseTotals {
        std::int32_t x;
        std::int32_t y;
    };

    void actOnDesktopKeys();
    void holdTimers(bool hold);
    bool isQuitKeyDown() const { return isDown(KeyCode::escape) || isDown(KeyCode::q); }
    void actOnHeldKeys();
    void updateTilt();
    void pressFlippers();
    bool nudgeWhileDown(std::uint8_t key, const Vector3& impulse);
    void actOnKeyEdges();
    void toggleLauncher();
    void actOnSoundKey();
    void announceTiltStart();
    bool isDown(std::uint8_t key) const { return isKeyDown(keys, key); }

    GameControls& controls;
    std::unique_ptr<KeyboardDevice> keyboard;   ///< nullptr: absent
    std::unique_ptr<MouseDevice> mouse;         ///< nullptr: absent
    GamepadDevice* gamepad = nullptr;           ///< not owned; nullptr: none
    KeyStates keys{};
    MouseState mouseState;
    MouseTotals accumulated{0, 0};              ///< all relative motion since the start
    std::optional<MouseTotals> previous;        ///< the totals at the last successful mouse poll
    bool keyboardFailing = false;               ///< polls failing since the line was written
    bool mouseFailing = false;

    // Key states at this frame's and the previous frame's poll.
    bool leftNow = false;
    bool leftBefore = false;
    bool rightNow = false;
    bool rightBefore = false;
    bool spaceNow = false;
    bool spaceBefore = false;
    bool zKeyNow = false;
    bool zKeyBefore = false;
    bool slashKeyNow = false;
    bool slashKeyBefore = false;
    bool helpKeyNow = false;
    bool helpKeyBefore = false;

    bool launcherCharging = false;
    bool helpShown = false;
    std::int32_t tiltCount = 0;   ///< tilt-key frames counted in the current tilt window
    Stopwatch tiltWindow;         ///< since the last frame with a tilt key down
    Stopwatch tiltLock;           ///< since the tilt count was last over its limit
    Stopwatch launcherTimer;      ///< since the launcher key went down
    bool tilted = false;

    bool soundKeyBefore = false;  ///< M was down at the previous poll
    bool tiltedBefore = false;    ///< tilted at the previous frame

    Pause pause;
    KeyEdge fullscreenKey;
    KeyEdge viewResetKey;
    KeyEdge viewResetButton;
};
