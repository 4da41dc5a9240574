// Keys named by their letter follow the layout; a layout without the letter keeps
// the key where it sits on a US keyboard.

#include <gtest/gtest.h>

#include <vector>

#include "platform/LetterKeys.h"
#include "platform/SdlInputDevices.h"

namespace {
// A French layout's letters that differ from the US one: A and Q swap places, and M
// sits right of L (the US semicolon).
SDL_Scancode frenchLayout(SDL_Keycode key) {
    switch (key) {
        case SDLK_q: return SDL_SCANCODE_A;
        case SDLK_a: return SDL_SCANCODE_Q;
        case SDLK_m: return SDL_SCANCODE_SEMICOLON;
        default: return SDL_GetScancodeFromName(SDL_GetKeyName(key));
    }
}

// A Dvorak layout puts E where a US keyboard has D.
SDL_Scancode dvorakLayout(SDL_Keycode key) {
    return key == SDLK_e ? SDL_SCANCODE_D : SDL_GetScancodeFromName(SDL_GetKeyName(key));
}

// A layout with no Latin letters at all.
SDL_Scancode noLetters(SDL_Keycode) { return SDL_SCANCODE_UNKNOWN; }

KeyStates read(std::vector<SDL_Scancode> held, ScancodeOfKey layout) {
    std::vector<Uint8> table(SDL_NUM_SCANCODES, 0);
    for (SDL_Scancode scancode : held) table[scancode] = 1;
    KeyStates keys{};
    mapKeyboardState(table, keys);
    readLettersByLabel(table, keys, layout);
    return keys;
}
}  // namespace

TEST(LetterKeys, LetteredKeysFollowTheLayoutAndTheOthersStayByPosition) {
    const KeyStates labelQ = read({SDL_SCANCODE_A}, frenchLayout);
    EXPECT_TRUE(isKeyDown(labelQ, KeyCode::q)) << "the key labelled Q quits";
    const KeyStates labelA = read({SDL_SCANCODE_Q}, frenchLayout);
    EXPECT_FALSE(isKeyDown(labelA, KeyCode::q)) << "the key in Q's US place is A here";
    EXPECT_TRUE(isKeyDown(read({SDL_SCANCODE_SEMICOLON}, frenchLayout), KeyCode::m));
    EXPECT_FALSE(isKeyDown(read({SDL_SCANCODE_M}, frenchLayout), KeyCode::m));
    EXPECT_TRUE(isKeyDown(read({SDL_SCANCODE_N}, frenchLayout), KeyCode::n));
    // Z is by position: the French W key sits there.
    EXPECT_TRUE(isKeyDown(read({SDL_SCANCODE_Z}, frenchLayout), KeyCode::z));
    EXPECT_TRUE(isKeyDown(read({SDL_SCANCODE_D}, dvorakLayout), KeyCode::e)) << "the extended game's key";
    EXPECT_FALSE(isKeyDown(read({SDL_SCANCODE_E}, dvorakLayout), KeyCode::e));
}

TEST(LetterKeys, ALayoutWithoutTheLettersKeepsThemByPosition) {
    for (const auto& [scancode, code] : {std::pair{SDL_SCANCODE_Q, KeyCode::q}, std::pair{SDL_SCANCODE_P, KeyCode::p},
                                         std::pair{SDL_SCANCODE_H, KeyCode::h}}) {
        EXPECT_TRUE(isKeyDown(read({scancode}, noLetters), code));
    }
}
