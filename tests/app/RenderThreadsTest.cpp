/*
 * Checks that chooseRenderThreads() sets LP_NUM_THREADS only when the environment has no value for
 * it.
 */
#include "app/RenderThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Keeps the process's LP_NUM_THREADS as it was around a test.
class RenderThreads : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("LP_NUM_THREADS")) saved = value;
    }
    void TearDown() override {
        if (saved) {
            setenv("LP_NUM_THREADS", saved->c_str(), 1);
        } else {
            unsetenv("LP_NUM_THREADS");
        }
    }
    // A copy, because the test's setenv and unsetenv calls may invalidate getenv's pointer; no
    // value means the variable was unset, which differs from set but empty.
    std::optional<std::string> saved;
};

TEST_F(RenderThreads, ChosenWhenUnsetAndTheUsersOwnOtherwise) {
    unsetenv("LP_NUM_THREADS");
    chooseRenderThreads();
    EXPECT_STREQ(kRenderThreads, std::getenv("LP_NUM_THREADS"));

    setenv("LP_NUM_THREADS", "7", 1);
    chooseRenderThreads();
    EXPECT_STREQ("7", std::getenv("LP_NUM_THREADS"));
}

}  // namespace
