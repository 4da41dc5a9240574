#pragma once
// The connection to the display server the game's window is on: the X server under
// SDL's X11 video driver, the Wayland compositor under its Wayland driver. When that
// connection breaks (the server ended or was killed), the game gets one last say and
// the process ends with status 1. Only the window's own connection counts: the loss
// of any other connection to a display is not the game's to report.
//
// On X11, Xlib ends the process from inside whatever call noticed the loss; the last
// words run there. On Wayland, SDL turns the broken connection into a quit request,
// and the quit path asks endIfTheDisplayWasLost() first.

#include <SDL.h>

// Watches the connection of the window's display, with lastWords the last thing to
// run when it breaks. Call once the window is open; with another video driver it
// changes nothing.
void onLostDisplay(SDL_Window* window, void (*lastWords)());

// Ends the process as a lost display does when the Wayland connection has broken;
// returns at once otherwise.
void endIfTheDisplayWasLost();
