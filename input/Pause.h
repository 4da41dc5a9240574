#pragma once
// Pause: whether the game stands still. The pause key switches it; the window losing
// the focus pauses it, so a ball never drains while the player is in another window.
// It never resumes by itself: only the pause key or a flipper key going down ends it.

#include "input/KeyEdge.h"

class Pause {
public:
    void onFocusLost() { paused = true; }

    // One frame's keys, after a poll that delivered.
    void onKeys(bool pauseKeyDown, bool flipperKeyDown) {
        const bool flipperPressed = flipperKey.wentDown(flipperKeyDown);
        if (pauseKey.wentDown(pauseKeyDown)) {
            paused = !paused;
        } else if (flipperPressed) {
            paused = false;
        }
    }

    bool isPaused() const { return paused; }

private:
    bool paused = false;
    KeyEdge pauseKey;
    KeyEdge flipperKey;
};
