#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/ScriptedInput.h"

using namespace scripted;

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 600;

class MouseLook : public InputFixture {
protected:
    // One frame's mouse reading: the motion since the last one and the left button.
    void look(std::int32_t dx, std::int32_t dy, bool leftButton = true) {
        system.mouse.move(dx, dy, leftButton);
        input.updateMouseLook(kWidth, kHeight);
        ++controls.frame;
    }
};

struct DragCase {
    const char* name;
    std::int32_t dx;
    std::int32_t dy;
    bool turns;
    float yaw;
    float pitch;
};

class DragMotion : public MouseLook, public ::testing::WithParamInterface<DragCase> {};
}  // namespace

// A drag across the whole viewport is pi (3.14159) radians; a sixth of it or more in
// one frame is a jump and turns nothing.
TEST_P(DragMotion, TurnsInProportionToTheViewport) {
    const DragCase& c = GetParam();
    look(0, 0);
    look(c.dx, c.dy);
    std::vector<Action> expected;
    if (c.turns) expected = {{1, Kind::yaw, c.yaw}, {1, Kind::pitch, c.pitch}};
    EXPECT_EQ(controls.actions, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragMotion,
    ::testing::Values(DragCase{"TenthOfTheWidthRight", 80, 0, true, 0.314159f, 0.0f},
                      DragCase{"TenthOfTheWidthLeft", -80, 0, true, -0.314159f, 0.0f},
                      DragCase{"TenthOfTheHeightDownRaisesThePitch", 0, 60, true, 0.0f, 0.314159f},
                      DragCase{"JustUnderASixth", 132, -99, true, static_cast<float>(132.0 / 800 * 3.14159),
                               static_cast<float>(-99.0 / 600 * 3.14159)},
                      DragCase{"ASixthOfTheWidthIsAJump", 133, 0, false, 0.0f, 0.0f},
                      DragCase{"ASixthOfTheHeightIsAJump", 10, 100, false, 0.0f, 0.0f},
                      DragCase{"AFifthOfTheWidthIsAJump", 160, 0, false, 0.0f, 0.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MouseLook, TheFirstReadingNeverTurns) {
    look(40, 30);
    EXPECT_TRUE(controls.actions.empty());
    look(40, 30);
    EXPECT_EQ(controls.count(Kind::yaw), 1);
}

TEST_F(MouseLook, OnlyTheLeftButtonDragsAndMotionWithoutItIsNotCaughtUpLater) {
    look(0, 0);
    system.mouse.state.buttons = {0, kKeyDownBit, kKeyDownBit, kKeyDownBit};
    look(20, 0, false);
    look(100, 0, false);
    look(10, 0);
    const std::vector<Action> expected = {{1, Kind::resetView},   // the middle button's own action
                                          {3, Kind::yaw, static_cast<float>(10.0 / 800 * 3.14159)},
                                          {3, Kind::pitch, 0.0f}};
    EXPECT_EQ(controls.actions, expected);
}

// The drag is measured from any earlier reading, wherever the mouse has wandered
// since the start.
TEST_F(MouseLook, DraggingWorksAfterTheMouseWanderedLeft) {
    look(0, 0);                  // totals at exactly zero
    look(80, 0);
    look(-120, 0, false);        // totals now left of the start
    look(-80, 0);
    const std::vector<Action> expected = {
        {1, Kind::yaw, 0.314159f}, {1, Kind::pitch, 0.0f}, {3, Kind::yaw, -0.314159f}, {3, Kind::pitch, 0.0f}};
    EXPECT_EQ(controls.actions, expected);
}

TEST_F(MouseLook, AFailedPollKeepsThePreviousReading) {
    look(0, 0);
    system.mouse.status = DeviceStatus::inputLost;
    look(500, 0);                // not delivered: the totals do not move
    system.mouse.status = DeviceStatus::ok;
    look(80, 0);
    const std::vector<Action> expected = {{2, Kind::yaw, 0.314159f}, {2, Kind::pitch, 0.0f}};
    EXPECT_EQ(controls.actions, expected);
}

TEST_F(MouseLook, AnEmptyViewportTurnsNothing) {
    look(0, 0);
    system.mouse.move(0, 0, true);
    input.updateMouseLook(0, 0);
    EXPECT_TRUE(controls.actions.empty());
}

TEST_F(MouseLook, AMiddleClickResetsTheViewOnceAndDoesNotDrag) {
    look(0, 0, false);
    system.mouse.state.buttons[MouseButton::middle] = kKeyDownBit;
    look(40, 0, false);
    look(40, 0, false);
    system.mouse.state.buttons[MouseButton::middle] = 0;
    look(0, 0, false);
    system.mouse.state.buttons[MouseButton::middle] = kKeyDownBit;
    look(0, 0, false);
    const std::vector<Action> expected = {{1, Kind::resetView}, {4, Kind::resetView}};
    EXPECT_EQ(controls.actions, expected);
}
