// The sound key: M switches the game's sound off when it goes down, and on again at
// the next press. The choice holds for the rest of the run; a new game keeps it. The
// game also hears here when the table tilts, for its warning sound.

#include "input/Input.h"

void Input::actOnSoundKeys() {
    // A failed poll leaves the key states as they were, so it finds no new press.
    const bool soundKeyNow = isDown(KeyCode::m);
    if (soundKeyNow && !soundKeyBefore) controls.toggleSound();
    soundKeyBefore = soundKeyNow;
    if (tilted && !tiltedBefore) controls.tiltBegan();
    tiltedBefore = tilted;
}
