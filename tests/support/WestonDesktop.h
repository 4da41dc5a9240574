#pragma once
// A Wayland desktop for end-to-end tests: weston, drawing its desktop in a window on
// a test's X server (weston's headless backend offers no keyboard or pointer seat,
// and SDL cannot open a window there). It has a runtime folder of its own, which a
// Wayland client finds its socket in; both go when the object goes.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GameProcess.h"

class WestonDesktop {
public:
    explicit WestonDesktop(const XServer& server);
    ~WestonDesktop();
    WestonDesktop(const WestonDesktop&) = delete;
    WestonDesktop& operator=(const WestonDesktop&) = delete;

    bool running() const { return pid > 0; }
    // What a client's environment needs to reach this desktop and no X server:
    // WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
    std::vector<std::string> clientEnvironment() const;

private:
    std::filesystem::path runtimeFolder;
    pid_t pid = -1;
};
