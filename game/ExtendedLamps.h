#pragma once
// ExtendedLamps: what the playfield's lamps show of an extended game at one moment,
// read from the rules after each step. A copy: holding it holds nothing of the game.

#include <array>

#include "game/TableShots.h"

struct ExtendedLamps {
    bool playing = false;        ///< an extended game is on and not over; nothing else is lit otherwise
    int mission = 0;             ///< the current mission's place in the chain, from 1
    int round = 0;               ///< from 1; each round asks for more of every shot
    int progress = 0;            ///< shots counted towards the mission...
    int goal = 0;                ///< ...of this many
    std::array<bool, kShotKinds> shotLit{};   ///< by shotIndex: the shot counts towards the mission now
    bool extraBallLit = false;   ///< a whole ramp ride collects an extra ball
    bool ballSaveOn = false;     ///< a ball lost now is given back ("shoot again")
    int multiplier = 1;          ///< every award counts this many times
};
