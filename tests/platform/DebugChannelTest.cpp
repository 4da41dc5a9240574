#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/DebugChannel.h"
#include "platform/StandardError.h"

TEST(DebugChannel, CaptureCollectsTextExactlyAndNests) {
    DebugCapture outer;
    debugWrite("Attempting to load texture 'a.bmp'...");
    {
        DebugCapture inner;
        debugPrintf("Mesh #%d\n", 3);
        EXPECT_EQ(inner.text(), "Mesh #3\n");
    }
    debugWrite(" success!\n");
    EXPECT_EQ(outer.text(), "Attempting to load texture 'a.bmp'... success!\n");
}

// Two tables played on two threads each keep their own lines.
TEST(DebugChannel, ACaptureCollectsOnlyItsOwnThreadsLines) {
    DebugCapture main;
    std::string otherText;
    std::thread other([&otherText] {
        DebugCapture own;
        for (int k = 0; k < 1000; ++k) debugWrite("collision detected\n");
        otherText = own.text();
    });
    for (int k = 0; k < 1000; ++k) debugWrite("No collision.\n");
    other.join();
    EXPECT_EQ(main.text().size(), 1000 * std::string("No collision.\n").size());
    EXPECT_EQ(main.text().find("collision detected"), std::string::npos);
    EXPECT_EQ(otherText.size(), 1000 * std::string("collision detected\n").size());
}

TEST(DebugChannel, LongFormattedTextIsCutSafely) {
    DebugCapture capture;
    const std::string longName(3000, 'x');
    debugPrintf("%s", longName.c_str());
    EXPECT_EQ(capture.text().size(), 1023u);
}

TEST(DebugChannel, LinesGoToStandardErrorWithoutCapture) {
    testing::internal::CaptureStderr();
    debugWrite("Loaded meshes.\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loaded meshes.\n");
}

namespace {
// Standard error on a pipe for as long as the object lives; fd 2 is put back after.
class ErrorOnPipe {
public:
    ErrorOnPipe() : saved(dup(STDERR_FILENO)) {
        if (pipe(ends) != 0) return;
        dup2(ends[1], STDERR_FILENO);
        close(ends[1]);
    }
    ~ErrorOnPipe() {
        dup2(saved, STDERR_FILENO);
        close(saved);
        closeReader();
    }
    ErrorOnPipe(const ErrorOnPipe&) = delete;
    ErrorOnPipe& operator=(const ErrorOnPipe&) = delete;

    // Shrinks the pipe to one page and fills it, as a reader that stopped reading leaves it.
    void fill() const {
        const int size = fcntl(STDERR_FILENO, F_SETPIPE_SZ, 4096);
        ASSERT_GT(size, 0);
        const std::string page(static_cast<std::size_t>(size), 'x');
        ASSERT_EQ(write(STDERR_FILENO, page.data(), page.size()), size);
    }

    std::string drain() const {
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
        std::string text;
        char chunk[4096];
        for (ssize_t got = 0; (got = read(ends[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
        return text;
    }

    void closeReader() {
        if (ends[0] >= 0) close(ends[0]);
        ends[0] = -1;
    }

private:
    int saved;
    int ends[2] = {-1, -1};
};
}  // namespace

// A pipe nobody reads: the line is dropped whole, and the write does not wait.
TEST(DebugChannel, ALineAFullPipeCannotTakeIsDropped) {
    ErrorOnPipe error;
    error.fill();
    debugWrite("Loaded meshes.\n");
    EXPECT_EQ(error.drain(), std::string(4096, 'x'));
    debugWrite("Loaded meshes.\n");
    EXPECT_EQ(error.drain(), "Loaded meshes.\n") << "room again: lines go out again";
}

// The reader went away (as `| head -c 40` does): writing fails quietly instead of
// ending the process with SIGPIPE.
TEST(DebugChannel, AClosedPipeEndsNothing) {
    ignoreBrokenPipes();
    ErrorOnPipe error;
    error.closeReader();
    errno = 0;
    debugWrite("Loaded meshes.\n");
    EXPECT_EQ(errno, 0) << "the caller's errno is left alone";
}
