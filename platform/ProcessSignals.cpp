#include "platform/ProcessSignals.h"

#include <signal.h>

namespace {
volatile sig_atomic_t hangUp = 0;

// Runs inside the signal: it only notes it.
void noteHangUp(int) { hangUp = 1; }
}  // namespace

void catchHangUp() {
    struct sigaction action {};
    action.sa_handler = noteHangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

bool hangUpReceived() { return hangUp != 0; }
