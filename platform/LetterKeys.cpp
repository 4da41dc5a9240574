/*
 * Looks up where the current layout puts each letter in a small table and overwrites that key's
 * state, so keys must already be filled by position.
 */
#include "platform/LetterKeys.h"

#include <cstdint>

namespace {
struct LetterKey {
    SDL_Keycode letter;
    std::uint8_t code;   ///< the DirectInput code the game reads it by
};

constexpr LetterKey kLetterKeys[] = {
    {SDLK_n, KeyCode::n}, {SDLK_e, KeyCode::e}, {SDLK_q, KeyCode::q}, {SDLK_h, KeyCode::h}, {SDLK_p, KeyCode::p}, {SDLK_m, KeyCode::m},
};

bool isDownIn(std::span<const Uint8> sdlKeys, SDL_Scancode scancode) {
    const auto index = static_cast<std::size_t>(scancode);
    return index < sdlKeys.size() && sdlKeys[index] != 0;
}
}  // namespace

void readLettersByLabel(std::span<const Uint8> sdlKeys, KeyStates& keys, ScancodeOfKey scancodeOf) {
    for (const LetterKey& key : kLetterKeys) {
        const SDL_Scancode scancode = scancodeOf(key.letter);
        if (scancode == SDL_SCANCODE_UNKNOWN) continue;
        // Zero is written too: on a French layout, this clears a q set by the key that types A.
        keys[key.code] = isDownIn(sdlKeys, scancode) ? kKeyDownBit : 0;
    }
}
