#include "platform/DisplayConnection.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace {
constexpr int kLostDisplayStatus = 1;

void (*lastWordsOnLoss)() = nullptr;

// Xlib ends the process itself if this returns; it does not, so nothing of SDL's or
// GL's clean-up talks to the dead connection on the way out.
int endAfterLoss(::Display*) {
    if (lastWordsOnLoss != nullptr) lastWordsOnLoss();
    std::_Exit(kLostDisplayStatus);
}
}  // namespace

void onLostDisplay(void (*lastWords)()) {
    lastWordsOnLoss = lastWords;
    XSetIOErrorHandler(endAfterLoss);
}
