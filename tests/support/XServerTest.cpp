// The tests' own X servers: a display number that another server holds only through
// its abstract socket (as one in another container on the same network namespace
// does, with no lock file or socket file here) is never taken, so a test's clients
// always reach the server the test started.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "support/GameProcess.h"

namespace {
// Holds the abstract socket of the lowest display number nobody holds, as a foreign
// server would; -1 when none could be bound.
class ForeignAbstractSocket {
public:
    ForeignAbstractSocket() {
        for (int number = 0; number < kNumbers && descriptor < 0; ++number) tryToHold(number);
    }
    ~ForeignAbstractSocket() {
        if (descriptor >= 0) close(descriptor);
    }
    ForeignAbstractSocket(const ForeignAbstractSocket&) = delete;
    ForeignAbstractSocket& operator=(const ForeignAbstractSocket&) = delete;

    int held = -1;  ///< the display number held, -1 when none

private:
    static constexpr int kNumbers = 1000;

    void tryToHold(int number) {
        const int candidate = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (candidate < 0) return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, path.data(), path.size());  // sun_path[0] = 0: abstract
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (bind(candidate, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(candidate, 1) == 0) {
            descriptor = candidate;
            held = number;
            return;
        }
        close(candidate);
    }

    int descriptor = -1;
};
}  // namespace

TEST(XServer, NeverTakesANumberWhoseAbstractSocketAnotherServerHolds) {
    ForeignAbstractSocket foreign;
    ASSERT_GE(foreign.held, 0);
    XServer server;
    ASSERT_TRUE(server.running());
    // Checked before connecting: a client of the foreign socket would wait for an answer for good.
    ASSERT_NE(server.display(), ":" + std::to_string(foreign.held));
    ::Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr) << "cannot reach the test's own server " << server.display();
    XCloseDisplay(display);
}
