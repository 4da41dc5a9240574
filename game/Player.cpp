#include "game/Player.h"

#include <limits>

void Player::addScore(std::int32_t value) {
    // A score that would pass the int32 range stays at its end instead of wrapping.
    const std::int64_t sum = std::int64_t{points} + value;
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        points = std::numeric_limits<std::int32_t>::max();
    } else if (sum < std::numeric_limits<std::int32_t>::min()) {
        points = std::numeric_limits<std::int32_t>::min();
    } else {
        points = static_cast<std::int32_t>(sum);
    }
}

bool Player::loseBall() {
    balls -= 1;
    if (balls > 0) return false;
    balls = 0;
    return true;
}
