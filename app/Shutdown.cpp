#include "app/Shutdown.h"

#include <cstdlib>

#include "app/Display.h"

void shutdownGame() {
    Display::instance().window.destroy();
    std::exit(0);
}
