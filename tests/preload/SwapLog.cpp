// A library the end-to-end tests preload into the real game to see its frames: every
// buffer swap the game makes is passed on to SDL and its time (steady clock, in
// nanoseconds) appended as one line to the file PINBALL_SWAP_LOG names.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
using SwapWindow = void (*)(SDL_Window*);

int logFile() {
    static const int descriptor = [] {
        const char* name = std::getenv("PINBALL_SWAP_LOG");
        return name == nullptr ? -1 : open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }();
    return descriptor;
}

void logSwap() {
    const long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lld\n", now);
    if (logFile() >= 0 && length > 0) (void)!write(logFile(), line, static_cast<std::size_t>(length));
}
}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto realSwap = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    logSwap();
    realSwap(window);
}
