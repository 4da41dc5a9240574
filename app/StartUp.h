#pragma once

#include "table/Level.h"

// The table the game plays, in its working folder.
inline constexpr const char* kLevelFile = "asciitest.txt";

// Runs once after the window and its GL context exist and before the first frame:
// projection, fixed GL state, lights, the table from kLevelFile, the HUD font, the
// top scores, the targets and the mission, the camera, the sound. Ends the process
// with status 255 when the table cannot be loaded. Returns the table, which lives
// until the process ends.
const Level& startUp();

// Puts the camera where the game starts it: over the lower end of the table, looking
// up it. The view reset does the same.
void placeCameraAtStart();
