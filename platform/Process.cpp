/*
 * Exits through std::exit: static objects are destroyed, the callers' locals are not.
 */
#include "platform/Process.h"

#include <cstdlib>

void exitFatal() { std::exit(kFatalExitStatus); }
