// The program entry: answers the command line's --help or --version, or opens the
// game window and runs the frame loop until the game ends, or shows a replay in it.

#include <cstdlib>
#include <optional>

#include "app/CommandLine.h"
#include "app/Display.h"
#include "app/FrameLoop.h"
#include "app/IconPainter.h"
#include "app/PlayRecording.h"
#include "app/ReplayShow.h"
#include "app/RenderThreads.h"
#include "app/Shutdown.h"
#include "app/StartUp.h"
#include "app/WindowEvents.h"
#include "game/Game.h"
#include "input/Input.h"
#include "platform/DisplayConnection.h"
#include "platform/ProcessSignals.h"
#include "platform/SdlGamepad.h"
#include "platform/SdlInputDevices.h"
#include "platform/StandardError.h"

namespace {
// The X11 window class the game's window carries, so window managers and scripts can
// tell the game's window apart. SDL reads it from the environment (not from its hints)
// when it creates the window.
constexpr const char* kX11WindowClassVariable = "SDL_VIDEO_X11_WMCLASS";
constexpr const char* kWindowClass = "MyClass";

// Without a window there is no game to play: the run ends before any file is touched.
constexpr int kNoWindowStatus = 1;

// The window's icon, in pixels each way: the desktop icon's art, at the size window
// managers show in title bars and task switchers.
constexpr int kWindowIconSize = 64;

// The client area at start, in pixels; resizing keeps this ratio.
constexpr int kStartWidth = 800;
constexpr int kStartHeight = 600;
}  // namespace

int main(int argc, char** argv) {
    // Answered before anything else, so printing the help opens no window and touches no file.
    const CommandLine commandLine(argc, argv);
    if (const std::optional<int> status = commandLine.answerWithoutPlaying()) return *status;
    // A replay that cannot be shown is refused before any window opens.
    const char* replayFile = commandLine.replayFile().empty() ? nullptr : commandLine.replayFile().c_str();
    ReplayReader replay;
    if (replayFile != nullptr && !readReplayFile(replayFile, replay)) return kRefusedReplayStatus;
    // Standard error may be a pipe whose reader went away: the game plays on.
    ignoreBrokenPipes();
    catchHangUp();
    setenv(kX11WindowClassVariable, kWindowClass, 1);
    chooseRenderThreads();
    Display& display = Display::instance();
    display.width = kStartWidth;
    display.height = kStartHeight;
    // The game exists before the window and its context; it needs neither.
    Game::instance();
    GlWindowSettings settings;
    settings.width = kStartWidth;
    settings.height = kStartHeight;
    if (!display.window.open(settings)) {
        printStandardError("Cannot open the game window: %s.\n", display.window.problem().c_str());
        return kNoWindowStatus;
    }
    const RgbaImage icon = paintIcon(kWindowIconSize);
    display.window.setIcon(icon.width, icon.height, icon.rgba.data());
    onLostDisplay(display.window.handle(), saveOnLostDisplay);
    int drawableWidth = 0;
    int drawableHeight = 0;
    display.window.drawableSize(drawableWidth, drawableHeight);
    resizeView(drawableWidth, drawableHeight);
    SdlInputSystem inputSystem(display.window.handle());
    Input::instance().initDevices(inputSystem);
    // Without SDL's game controllers the game plays on the keyboard alone.
    if (SdlGamepad::instance().start()) Input::instance().attachGamepad(SdlGamepad::instance());
    const Level& level = startUp();
    if (replayFile != nullptr) showReplay(replayFile, std::move(replay), level);
    startRecording();
    runFrameLoop();
}
