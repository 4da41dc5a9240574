#pragma once
// The recipes of the game's sounds: each one a few tones and noise bursts.

#include <string>
#include <vector>

#include "tools/soundbuilder/Synth.h"

struct BuiltSound {
    std::string fileName;
    synth::Samples samples;
};

// Every effect the game plays, and the rolling loops, under the file names the game reads.
std::vector<BuiltSound> buildSounds();
