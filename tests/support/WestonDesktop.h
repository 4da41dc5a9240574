#pragma once
// A Wayland desktop for end-to-end tests: weston, drawing its desktop in a window on
// a test's X server (weston's headless backend offers no keyboard or pointer seat,
// and SDL cannot open a window there), with Xwayland beside it when asked. It has a
// runtime folder of its own, which a Wayland client finds its socket in; both go when
// the object goes. Keys pressed on the X server reach the Wayland client under the
// pointer; the desktop's window lies at the X screen's top left corner.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GameProcess.h"

struct DesktopOptions {
    int width = 1024;        ///< the output's size in its own coordinates
    int height = 768;
    int scale = 1;           ///< 2: a HiDPI output, each coordinate two pixels wide
    bool xwayland = false;   ///< also an X server for X11 clients, on the desktop
};

class WestonDesktop {
public:
    explicit WestonDesktop(const XServer& server, const DesktopOptions& options = {});
    ~WestonDesktop();
    WestonDesktop(const WestonDesktop&) = delete;
    WestonDesktop& operator=(const WestonDesktop&) = delete;

    bool running() const { return pid > 0; }
    // What a client's environment needs to reach this desktop and no X server:
    // WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
    std::vector<std::string> clientEnvironment() const;

    // Xwayland's display (for example ":3"); empty without Xwayland.
    const std::string& xwaylandDisplay() const { return xwaylandName; }
    // Whether an X11 client has a window of exactly that title on Xwayland.
    bool hasXwaylandWindow(const std::string& title) const;

    // Moves the pointer to (x, y) of the X screen, which gives the keyboard to the
    // client under it, and presses and releases the key (xdotool's name for it).
    void pressKey(const std::string& key, int x, int y) const;

    // Ends weston at once, as a crash would: its clients lose their connection.
    void kill();

private:
    const XServer& server;
    std::filesystem::path runtimeFolder;
    std::string xwaylandName;
    pid_t pid = -1;
};
