// The display watcher speaks only for the game window's own connection: another X
// connection of the process that breaks is Xlib's to report, in its own words.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/DisplayConnection.h"
#include "platform/GlWindow.h"
#include "platform/StandardError.h"
#include "support/GameProcess.h"

namespace {
void sayOurs() { writeStandardError("the game's own display was lost\n"); }

// In a child process: the game's window on the test's display is watched; a second
// connection, to a server that then dies, is used until Xlib notices.
void loseAnotherConnection() {
    GlWindow window;
    GlWindowSettings settings;
    settings.hidden = true;
    if (!window.open(settings)) std::_Exit(3);
    onLostDisplay(window.handle(), sayOurs);
    XServer another;
    ::Display* other = XOpenDisplay(another.display().c_str());
    if (other == nullptr) std::_Exit(4);
    another.kill();
    XSync(other, False);   // Xlib's handler runs here, and ends the process
    std::_Exit(5);
}
}  // namespace

TEST(DisplayConnectionDeathTest, AnotherConnectionsLossIsNotTheGames) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(loseAnotherConnection(), ::testing::ExitedWithCode(1),
                ::testing::AllOf(::testing::HasSubstr("XIO"), ::testing::Not(::testing::HasSubstr("own display"))))
        << "Xlib's own words, not the game's";
}
