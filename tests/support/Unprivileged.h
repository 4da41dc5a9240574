#pragma once
// Runs a piece of a test as a user without root's rights, so that file permissions
// bind as they do for a player (the tests may run as root, who may read and write
// anything). Under root the work runs in a child process as "nobody"; otherwise it
// runs in a child as the current user. The work's result comes back as its exit.

#include <functional>

// True when the work ran and returned true.
bool runUnprivileged(const std::function<bool()>& work);

// The uid the work runs under (to hand it files and folders).
unsigned unprivilegedUser();
