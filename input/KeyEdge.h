#pragma once
// KeyEdge: notices the frame on which a key (or a button) goes down.

class KeyEdge {
public:
    // Takes this frame's state; true when it is down now and was up at the last call.
    bool wentDown(bool down) {
        const bool pressed = down && !before;
        before = down;
        return pressed;
    }

private:
    bool before = false;
};
