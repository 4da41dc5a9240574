#pragma once

// Runs once after the window and its GL context exist and before the first frame:
// projection, fixed GL state, lights, the table from "asciitest.txt", the HUD font,
// the top scores, the targets and the mission, the camera, the sound. Ends the
// process with status 255 when the table cannot be loaded.
void startUp();

// Puts the camera where the game starts it: over the lower end of the table, looking
// up it. The view reset does the same.
void placeCameraAtStart();
