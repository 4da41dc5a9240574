#pragma once
// AttractTimer: when the game has stood at "Game Over" long enough with no key
// pressed, it is time to show the best recorded game, as a machine on an arcade floor
// does. It counts frames of the game, so a slow machine waits as many frames; a
// paused frame (the window has lost the keyboard) does not count.

#include "game/LiveTable.h"

class AttractTimer {
public:
    // The time at "Game Over" with no key pressed before the show starts.
    static constexpr int kIdleSeconds = 40;
    static constexpr int kIdleFrames = kIdleSeconds * LiveTable::kStepsPerSecond;

    // One frame of the game; true on the frame the show is to start, which also starts
    // the count again.
    bool frame(bool atGameOver, bool keyDown, bool paused) {
        if (!atGameOver || keyDown) {
            idleFrames = 0;
            return false;
        }
        if (paused || ++idleFrames < kIdleFrames) return false;
        idleFrames = 0;
        return true;
    }

private:
    int idleFrames = 0;
};
