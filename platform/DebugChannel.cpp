#include "platform/DebugChannel.h"

#include <cstdarg>
#include <cstdio>

#include "platform/StandardError.h"

namespace {
// Each thread has its own: a table played on one thread (the checker plays one per
// thread) never collects another's lines.
thread_local DebugCapture* activeCapture = nullptr;
}

void debugWrite(const char* text) {
    if (text == nullptr) return;
    if (activeCapture != nullptr) {
        activeCapture->collected.append(text);
        return;
    }
    writeStandardError(text);
}

void debugPrintf(const char* format, ...) {
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    debugWrite(buffer);
}

// Captures form a stack linked through outer, so they must end in reverse order of their making:
// each destructor reinstates its predecessor.
DebugCapture::DebugCapture() : outer(activeCapture) { activeCapture = this; }

DebugCapture::~DebugCapture() { activeCapture = outer; }
