// The SDL keyboard and mouse: the key map by physical position, and the focus rule
// on a real window of the test X server.

#include <gtest/gtest.h>

#include <bitset>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "platform/DebugChannel.h"
#include "platform/SdlInputDevices.h"

namespace {
std::vector<Uint8> keyTable(SDL_Scancode down) {
    std::vector<Uint8> table(SDL_NUM_SCANCODES, 0);
    table[down] = 1;
    return table;
}

struct GameKey {
    const char* name;
    SDL_Scancode scancode;
    std::uint8_t code;
};

class GameKeyMap : public ::testing::TestWithParam<GameKey> {};
}  // namespace

TEST_P(GameKeyMap, EachGameKeyLandsOnItsCodeAlone) {
    KeyStates keys;
    keys.fill(0xFF);
    mapKeyboardState(keyTable(GetParam().scancode), keys);
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(isKeyDown(keys, static_cast<std::uint8_t>(code)), code == GetParam().code) << "code " << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, GameKeyMap,
                         ::testing::Values(GameKey{"Escape", SDL_SCANCODE_ESCAPE, KeyCode::escape},
                                           GameKey{"Q", SDL_SCANCODE_Q, KeyCode::q},
                                           GameKey{"LeftShift", SDL_SCANCODE_LSHIFT, KeyCode::leftShift},
                                           GameKey{"RightShift", SDL_SCANCODE_RSHIFT, KeyCode::rightShift},
                                           GameKey{"Space", SDL_SCANCODE_SPACE, KeyCode::space},
                                           GameKey{"Z", SDL_SCANCODE_Z, KeyCode::z},
                                           GameKey{"Slash", SDL_SCANCODE_SLASH, KeyCode::slash},
                                           GameKey{"H", SDL_SCANCODE_H, KeyCode::h},
                                           GameKey{"N", SDL_SCANCODE_N, KeyCode::n}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// No two physical keys share a code, none lands on two, and the whole keyboard is there.
TEST(KeyMap, EveryKeyHasACodeOfItsOwn) {
    std::bitset<256> used;
    int mapped = 0;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        KeyStates keys;
        mapKeyboardState(keyTable(static_cast<SDL_Scancode>(scancode)), keys);
        std::bitset<256> down;
        for (int code = 0; code < 256; ++code) down[code] = isKeyDown(keys, static_cast<std::uint8_t>(code));
        EXPECT_LE(down.count(), 1u) << "scancode " << scancode;
        EXPECT_FALSE((down & used).any()) << "scancode " << scancode;
        used |= down;
        mapped += down.any() ? 1 : 0;
    }
    EXPECT_GE(mapped, 104) << "a full-size keyboard";
}

TEST(KeyMap, AShortSdlTableLeavesTheRestUp) {
    KeyStates keys;
    const std::vector<Uint8> table(SDL_SCANCODE_Z, 1);   // everything before Z down
    mapKeyboardState(table, keys);
    EXPECT_TRUE(isKeyDown(keys, KeyCode::q));
    EXPECT_FALSE(isKeyDown(keys, KeyCode::z));
    EXPECT_FALSE(isKeyDown(keys, KeyCode::space));
}

namespace {
class SdlDevices : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FAIL() << "no video: run the tests under xvfb-run";
    }

    SDL_Window* openWindow(Uint32 flags) {
        window = SDL_CreateWindow("input test", 0, 0, 200, 200, flags);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        return window;
    }

    void TearDown() override {
        if (window != nullptr) SDL_DestroyWindow(window);
    }

    scripted::ManualClock clock;
    scripted::Recorder controls;
    Input input{controls};
    SDL_Window* window = nullptr;
};

// Pumps window events until the test window has the keyboard focus or a second passed.
bool takeFocus(SDL_Window* window) {
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    for (int tries = 0; tries < 100 && SDL_GetKeyboardFocus() != window; ++tries) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    return SDL_GetKeyboardFocus() == window;
}

bool runXdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

// What one press of Z does: a nudge and the view's jolt, which turns back on release.
const std::vector<scripted::Action> kOnePressOfZ = {
    {0, scripted::Kind::nudge, 1.0f},
    {0, scripted::Kind::yaw, -0.052359834f},
    {0, scripted::Kind::yaw, 0.052359834f},
};

// Pumps window events until the key shows as down (or up), or a second passed.
bool waitForKey(SDL_Scancode scancode, bool down) {
    for (int tries = 0; tries < 100; ++tries) {
        SDL_PumpEvents();
        if ((SDL_GetKeyboardState(nullptr)[scancode] != 0) == down) return true;
        SDL_Delay(10);
    }
    return false;
}
}  // namespace

TEST_F(SdlDevices, DevicesSetUpBeforeTheFocusButPollsFailWithoutIt) {
    SdlInputSystem system(openWindow(SDL_WINDOW_HIDDEN));
    DebugCapture capture;
    input.initDevices(system);
    EXPECT_EQ(capture.text(), "") << "the devices are set up before the window has the focus";
    EXPECT_FALSE(input.pollKeyboard());
    EXPECT_FALSE(input.pollMouse());
    EXPECT_EQ(capture.text(), "Failed to reacquire keyboard while polling\nFailed to reacquire mouse when polling\n");
}

TEST_F(SdlDevices, WithoutAWindowTheCooperativeLevelFails) {
    SdlInputSystem system(nullptr);
    DebugCapture capture;
    input.initDevices(system);
    EXPECT_EQ(capture.text(), "Failed to set keyboard coop level\n");
    EXPECT_FALSE(input.pollKeyboard());
}

// A real key press on the X server reaches the game as its DirectInput code while
// the window has the focus; a tap whose press and release both wait in the queue (as
// a tap shorter than a frame leaves them) acts at the next poll and is up at the one
// after; another window taking the focus stops the keys, and they come back by
// themselves with the focus. (One test: the X server has one focus.)
TEST_F(SdlDevices, KeysReachTheGameWhileTheWindowHasTheFocus) {
    SdlInputSystem system(openWindow(SDL_WINDOW_SHOWN));
    input.initDevices(system);
    ASSERT_TRUE(takeFocus(window)) << "the X server gave the test window no focus";
    ASSERT_TRUE(runXdotool("keydown z"));
    ASSERT_TRUE(waitForKey(SDL_SCANCODE_Z, true));
    input.handleCommandKeys();
    ASSERT_TRUE(runXdotool("keyup z"));
    ASSERT_TRUE(waitForKey(SDL_SCANCODE_Z, false));
    input.handleCommandKeys();
    EXPECT_EQ(controls.actions, kOnePressOfZ);

    controls.actions.clear();
    ASSERT_TRUE(runXdotool("key --delay 1 z"));  // down and up again a millisecond apart
    SDL_Delay(100);
    SDL_PumpEvents();
    input.handleCommandKeys();
    input.handleCommandKeys();
    EXPECT_EQ(controls.actions, kOnePressOfZ) << "the tap acts once";

    SDL_Window* other = SDL_CreateWindow("other program", 300, 0, 100, 100, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(takeFocus(other));
    DebugCapture capture;
    EXPECT_FALSE(input.pollKeyboard());
    EXPECT_EQ(capture.text(), "Failed to reacquire keyboard while polling\n");
    ASSERT_TRUE(takeFocus(window));
    EXPECT_TRUE(input.pollKeyboard()) << "the keyboard is back without a word";
    EXPECT_EQ(capture.text(), "Failed to reacquire keyboard while polling\n");
    SDL_DestroyWindow(other);
}
