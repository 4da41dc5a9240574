#pragma once
// The connection to the X display that SDL and GL draw through. When it breaks (the
// X server ended or was killed), Xlib ends the process from inside whatever call
// noticed it; the game gets one last say first.

// Makes lastWords the last thing to run on a broken connection; then the process
// ends with status 1. Needs the X11 video driver's connection to exist (call after
// the window opened); elsewhere it changes nothing.
void onLostDisplay(void (*lastWords)());
