#pragma once

#include <cstdint>

// The player's record: name, score and balls left.
class Player {
public:
    Player() { reset(); }

    const char* name() const { return playerName; }
    std::int32_t score() const { return points; }
    std::int32_t ballsLeft() const { return balls; }

    void reset() { points = 0; balls = 3; }
    // The record as it was (a game played on from a snapshot).
    void restore(std::int32_t score, std::int32_t ballsLeft) { points = score; balls = ballsLeft; }
    void addScore(std::int32_t value);
    // One ball more (an extra ball the extended game gives).
    void addBall() { balls += 1; }
    // One ball fewer; true (and no balls) when that was the last one.
    bool loseBall();

private:
    char playerName[8] = "Player1";
    std::int32_t points = 0;
    std::int32_t balls = 3;
};
