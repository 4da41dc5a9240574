// The checker's test of a ball going through a flipper's arm in one step, on an arm
// from (0, 0) to (2, 0) that swings up towards negative z, with paths drawn by hand.

#include <gtest/gtest.h>

#include <vector>

#include "tools/tablecheck/ArmPlace.h"

namespace {

const ArmLine kArm{{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, true};
// The same arm turned 30 degrees up about its pivot.
const ArmLine kRaisedArm{{0.0f, 0.0f, 0.0f}, {1.7320508f, 0.0f, -1.0f}, true};

struct ThroughCase {
    const char* what;
    ArmLine before, after;
    std::vector<Vector3> path;  // the ball's start, then the end of every piece
    bool through;
};

StepResult pathOf(const std::vector<Vector3>& points) {
    StepResult result;
    for (size_t k = 1; k < points.size(); ++k) result.segments.push_back({points[k - 1], points[k], -1});
    return result;
}

TEST(ArmCrossing, OnlyAPathThatCrossesTheBarIsThroughTheArm) {
    const ThroughCase cases[] = {
        {"straight across the middle", kArm, kArm, {{1.0f, 0.0f, -0.5f}, {1.0f, 0.0f, 0.5f}}, true},
        {"onto the centre line, then on across",
         kArm,
         kArm,
         {{1.0f, 0.0f, -0.5f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.5f}},
         true},
        // The ends stand either side of the arm within its length; the straight line
        // between them crosses the bar, the ball's path does not.
        {"round the tip",
         kArm,
         kArm,
         {{1.8f, 0.0f, -0.5f}, {2.4f, 0.0f, 0.0f}, {1.8f, 0.0f, 0.5f}},
         false},
        {"beside the pivot", kArm, kArm, {{-0.3f, 0.0f, -0.5f}, {-0.3f, 0.0f, 0.5f}}, false},
        {"along in front of it", kArm, kArm, {{0.2f, 0.0f, -0.3f}, {1.8f, 0.0f, -0.3f}}, false},
        {"the turn sweeps the arm past the ball", kArm, kRaisedArm, {{1.5f, 0.0f, -0.3f}}, true},
        {"the turn sweeps the arm past the ball, then the ball is put back in front",
         kArm,
         kRaisedArm,
         {{1.5f, 0.0f, -0.3f}, {1.2f, 0.0f, -1.0f}},
         false},
        {"lowered past a ball under it", kRaisedArm, kArm, {{1.5f, 0.0f, -0.3f}}, true},
    };
    for (const ThroughCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wentThroughArm(c.before, c.after, c.path.front(), pathOf(c.path)), c.through);
    }
}

}  // namespace
