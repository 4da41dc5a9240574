// The attract show's time: forty seconds of frames at "Game Over" with no key pressed,
// counted afresh after a key or a new game, and not while paused.

#include <gtest/gtest.h>

#include "game/AttractTimer.h"

namespace {
// The frame (from 1) on which the show starts, or 0 when it does not within `frames`.
int showStartsAt(int frames, bool (*keyDownAt)(int), bool (*pausedAt)(int), bool (*overAt)(int)) {
    AttractTimer timer;
    for (int frame = 1; frame <= frames; ++frame) {
        if (timer.frame(overAt(frame), keyDownAt(frame), pausedAt(frame))) return frame;
    }
    return 0;
}

bool never(int) { return false; }
bool always(int) { return true; }
}  // namespace

TEST(AttractTimer, StartsTheShowAfterFortySecondsAtGameOverWithNoKey) {
    constexpr int kForty = AttractTimer::kIdleFrames;
    static_assert(kForty == 1200);
    struct Case {
        const char* what;
        bool (*keyDownAt)(int);
        bool (*pausedAt)(int);
        bool (*overAt)(int);
        int startsAt;
    };
    const Case cases[] = {
        {"left alone", never, never, always, kForty},
        {"a key at the tenth second counts afresh", [](int f) { return f == 300; }, never, always, 300 + kForty},
        {"a key held throughout", always, never, always, 0},
        {"paused for ten seconds waits ten more", never, [](int f) { return f > 100 && f <= 400; }, always,
         kForty + 300},
        {"a game in play", never, never, never, 0},
        {"a game lost at the fifth second", never, never, [](int f) { return f > 150; }, 150 + kForty},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showStartsAt(3 * kForty, c.keyDownAt, c.pausedAt, c.overAt), c.startsAt) << c.what;
    }
}
