#include <gtest/gtest.h>

#include <string>

#include "platform/DebugChannel.h"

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
