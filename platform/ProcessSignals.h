#pragma once
// Signals that end the game the orderly way. SDL turns SIGINT and SIGTERM into its
// quit event; a hang-up (the terminal that started the game was closed) is caught
// here and noted, for the frame loop to take the same shutdown path.

// Installs the hang-up handler. Call once at start.
void catchHangUp();

// Whether a hang-up has arrived since the start.
bool hangUpReceived();
