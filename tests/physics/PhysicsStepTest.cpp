/*
 * Runs single physics steps on a table and checks the path, contacts, points, velocity and
 * position each leaves. Most cases use meshes that give scripted contact fractions and log each
 * response in `calls`, so the step's own logic is tested apart from real geometry; one drives into
 * the drain of the fixture table. Scripted meshes have to be added before `bind()`, and the ball
 * is placed and given its velocity after it. Expected values are built from the velocity the step
 * travels with, the backed-off contact point and the 0.001 push along the normal.
 */
#include <gtest/gtest.h>

#include "physics/StepTestSupport.h"

namespace {

const Vector3 kOpenFloor{5.0f, 0.0f, -10.0f};  // far from the flippers and the floor triangle
const Vector3 kUpTable{0.0f, 0.0f, -10.0f};    // units/s, a ball shot up the table

using PhysicsStep = ScriptedTable;

// From rest, one velocity of 0.5717 towards +z, down the table, serves twice: it carries the ball
// over the whole step and is what the ball keeps afterwards. The height is not integrated; it
// comes out as 0.21 + 0.001 + 0.05 = 0.261 on the flat layer.
TEST_F(PhysicsStep, RestingBallFallsAlongOneFreeSegment) {
    bind();
    world.placeBall(kOpenFloor);
    const Vector3 start = ball.position();

    const StepResult result = world.step(kGameStep);

    ASSERT_EQ(result.segments.size(), 1u);
    EXPECT_EQ(result.points, 0);
    EXPECT_EQ(result.segments[0].from, start);
    EXPECT_EQ(result.segments[0].meshIndex, -1);
    expectNear(result.segments[0].to, start + kGameStep * Vector3{0, 0, 0.5717f}, 1e-5f);
    expectNear(ball.velocity(), {0, 0, 0.5717f}, 1e-4f);
    EXPECT_EQ(ball.velocity().y, 0.0f);
    EXPECT_EQ(ball.position().z, result.segments[0].to.z);
    EXPECT_FLOAT_EQ(ball.position().y, 0.261f);
}

// With no time to act in, the slope adds nothing, so the velocity can be compared exactly. A step
// still reports one segment, of zero length. The loop stops at four because the rest rule needs
// five recorded travels before it judges.
TEST_F(PhysicsStep, ZeroTimeKeepsTheBallAndRecordsNoTravel) {
    bind();
    world.placeBall(kOpenFloor);
    world.setBallVelocity({1.0f, 0.0f, 0.0f});
    const Vector3 start = ball.position();

    for (int k = 0; k < 4; ++k) {
        const StepResult result = world.step(0.0f);
        ASSERT_EQ(result.segments.size(), 1u);
        EXPECT_EQ(result.segments[0].from, start);
        EXPECT_EQ(result.segments[0].to, start);
        EXPECT_EQ(ball.velocity(), (Vector3{1.0f, 0.0f, 0.0f}));
    }
    world.step(0.0f);  // the fifth travel of 0 brings the ball to rest
    EXPECT_EQ(ball.velocity(), Vector3{});
    EXPECT_EQ(ball.position(), start);
}

TEST_F(PhysicsStep, HeadOnContactBacksOffBouncesAndPushesOut) {
    const Vector3 normal{0.0f, 0.0f, 1.0f};
    addScripted({0.5f, 0.0f}, normal);  // plain mesh: met half-way, still touching on the re-test
    bind();
    world.placeBall(kOpenFloor);
    world.setBallVelocity(kUpTable);
    const Vector3 start = ball.position();
    const Vector3 w = meanVelocity(kUpTable, kGameStep);
    const Vector3 atContact = backedOff(start, w, 0.5f, kGameStep);
    const Vector3 bounced = dampedReflection(w, normal);

    const StepResult result = world.step(kGameStep);

    ASSERT_EQ(calls.size(), 1u);
    expectNear(calls[0].position, atContact);
    // The target lies a full step beyond the backed-off point, not just the half left after the
    // contact.
    expectNear(calls[0].target, atContact + kGameStep * w);
    EXPECT_EQ(calls[0].velocity, w);
    EXPECT_EQ(calls[0].normal, normal);
    EXPECT_EQ(calls[0].remaining, kGameStep);  // the time left before the contact
    EXPECT_EQ(calls[0].fraction, 0.5f);

    ASSERT_EQ(result.segments.size(), 2u);
    EXPECT_EQ(result.segments[0].from, start);
    // Backing off runs along the path; the push of 0.001 is then added along the normal, and the
    // next piece starts from that pushed point.
    expectNear(result.segments[0].to, atContact + 0.001f * normal);
    EXPECT_EQ(result.segments[0].meshIndex, 0);
    // The piece after the bounce is aimed with the time that was left before the contact.
    EXPECT_EQ(result.segments[1].from, result.segments[0].to);
    expectNear(result.segments[1].to, atContact + kGameStep * bounced);
    EXPECT_EQ(result.segments[1].meshIndex, -1);
    expectNear(ball.velocity(), {bounced.x, 0.0f, bounced.z});
}

struct ScriptedContact {
    // One answer is enough for a mesh that is never re-tested: one that stays out of the cluster,
    // is replaced by an earlier contact, or reports 1.
    std::vector<float> answers;  // first query, re-test
    Vector3 normal;
};

struct ClusterCase {
    const char* name;
    std::vector<ScriptedContact> meshes;
    std::vector<int> responders;  // in the order they respond
    float fraction;               // of the contact that opened the cluster; 1 = no contact
    // Expected index on the first segment: the mesh that opened the cluster, even if it does not
    // respond itself; -1 without a contact.
    int segmentMesh;
    // Unit sum of the cluster's normals, or zero where they cancel.
    Vector3 pushDirection;
};

class ContactCluster : public ScriptedTable, public testing::WithParamInterface<ClusterCase> {};

TEST_P(ContactCluster, RespondsNewestFirstAndNamesTheOpener) {
    const ClusterCase& c = GetParam();
    for (const ScriptedContact& mesh : c.meshes) addScripted(mesh.answers, mesh.normal, keepVelocity);
    bind();
    world.placeBall(kOpenFloor);
    world.setBallVelocity(kUpTable);
    const Vector3 start = ball.position();
    const Vector3 w = meanVelocity(kUpTable, kGameStep);

    const StepResult result = world.step(kGameStep);

    ASSERT_EQ(calls.size(), c.responders.size());
    for (size_t k = 0; k < calls.size(); ++k) {
        EXPECT_EQ(calls[k].meshIndex, c.responders[k]);
        // Each responder is told the opener's fraction, not its own: in NearTieJoins mesh 1 was
        // met at 0.5004 but hears 0.5.
        EXPECT_EQ(calls[k].fraction, c.fraction);
        // The mesh index doubles as the index into the case's list, which holds because the
        // scripted meshes are the first ones added, counted from 0.
        EXPECT_EQ(calls[k].normal, c.meshes[c.responders[k]].normal);  // from the first query
    }
    if (c.fraction == 1.0f) {
        ASSERT_EQ(result.segments.size(), 1u);
        EXPECT_EQ(result.segments[0].meshIndex, -1);
        return;
    }
    ASSERT_EQ(result.segments.size(), 2u);
    EXPECT_EQ(result.segments[0].meshIndex, c.segmentMesh);
    expectNear(result.segments[0].to, backedOff(start, w, c.fraction, kGameStep) + 0.001f * c.pushDirection);
}

const Vector3 kAlongZ{0.0f, 0.0f, 1.0f};
const Vector3 kAlongX{1.0f, 0.0f, 0.0f};
const Vector3 kDiagonal = normalized({1.0f, 0.0f, 1.0f});

// Fractions are compared with the opener's: 0.5004 lies 0.0004 behind 0.5 and joins, 0.5011 lies
// 0.0011 behind and does not. 0.4985 comes 0.0015 earlier, so it starts a new cluster and mesh 0
// drops out. In TurnedAwayKeepsItsIndex mesh 0 re-tests as 1 and gets no response, yet its index
// still names the segment and its normal still counts in the diagonal push.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactCluster,
    testing::Values(
        ClusterCase{"NearTieJoins", {{{0.5f, 0.0f}, kAlongZ}, {{0.5004f, 0.0f}, kAlongX}}, {1, 0}, 0.5f, 0, kDiagonal},
        ClusterCase{"BeyondWindowStaysOut", {{{0.5f, 0.0f}, kAlongZ}, {{0.5011f}, kAlongX}}, {0}, 0.5f, 0, kAlongZ},
        ClusterCase{"EarlierReplaces", {{{0.5f}, kAlongZ}, {{0.4985f, 0.0f}, kAlongX}}, {1}, 0.4985f, 1, kAlongX},
        ClusterCase{"TurnedAwayKeepsItsIndex", {{{0.5f, 1.0f}, kAlongZ}, {{0.5004f, 0.0f}, kAlongX}}, {1}, 0.5f, 0,
                    kDiagonal},
        ClusterCase{"CancellingNormalsPushNowhere", {{{0.5f, 0.0f}, kAlongZ}, {{0.5f, 0.0f}, -kAlongZ}}, {1, 0}, 0.5f,
                    0, Vector3{}},
        ClusterCase{"FractionOneIsNoContact", {{{1.0f}, kAlongZ}}, {}, 1.0f, -1, Vector3{}}),
    [](const testing::TestParamInfo<ClusterCase>& param) { return param.param.name; });

// The step itself clears the reset request, and it keeps the position and velocity set inside the
// response instead of writing its own over them. The time left after the contact is dropped, hence
// the single segment.
TEST_F(PhysicsStep, ResetRaisedInAResponseEndsTheStepWithoutAFreeSegment) {
    addScripted({0.5f, 0.0f}, kAlongZ, [this](const Vector3&) {
        world.placeBall(fixture::kBallStart);
        world.setBallVelocity({});
        world.requestReset();
        return Vector3{};
    });
    bind();
    world.placeBall(kOpenFloor);
    world.setBallVelocity(kUpTable);

    const StepResult result = world.step(kGameStep);

    ASSERT_EQ(result.segments.size(), 1u);
    EXPECT_EQ(result.segments[0].meshIndex, 0);
    EXPECT_FALSE(world.isResetRequested());
    EXPECT_EQ(ball.position(), (Vector3{10.5f, world.heightAt(10.5f, -2.0f, 0), -2.0f}));
    EXPECT_EQ(ball.velocity(), Vector3{});
}

// The world's hole listener hears right after the hole's response, inside the step:
// what it does to the ball (a new ball on the plate, a reset) is what the step leaves.
TEST(HoleListener, HearsOnceInsideTheStepAndTheStepLeavesTheBallAsItPutIt) {
    const DebugCapture quiet;
    const ScopedTempDir folder;
    Level level = fixture::buildTable();
    Ball ball{fixture::kBallStart, {}, 0.21f};
    int heard = 0;
    // The listener captures the world it is being passed to; that works because it is first called
    // from `step`, when the world is complete.
    World world{ball, [&heard, &world] {
                    ++heard;
                    world.placeBall(fixture::kBallStart);
                    world.setBallVelocity({});
                    world.requestReset();
                }};
    world.bindLevel(level, "height.txt");
    // The ball's centre is 0.7 from the drain at z = -0.3, its edge 0.49; at 30 units/s that takes
    // about 0.016 s, which has to fit into one step.
    world.placeBall({5.0f, 0.0f, -1.0f});
    world.setBallVelocity({0.0f, 0.0f, 30.0f});  // down into the hole across the bottom

    const StepResult& result = world.step(kGameStep);

    EXPECT_EQ(heard, 1);
    ASSERT_EQ(result.holes.size(), 1u);
    EXPECT_EQ(level.meshes[static_cast<size_t>(result.holes[0].meshIndex)]->name(), "Drain");
    ASSERT_FALSE(result.segments.empty());
    EXPECT_EQ(result.segments.back().meshIndex, result.holes[0].meshIndex);  // no free piece after it
    EXPECT_EQ(ball.position().x, fixture::kBallStart.x);
    EXPECT_EQ(ball.position().z, fixture::kBallStart.z);
    EXPECT_EQ(ball.velocity(), Vector3{});
}

TEST_F(PhysicsStep, WedgedBallGivesUpAfterTheSubStepCap) {
    addScripted(std::vector<float>(1000, 0.0f), kAlongZ, keepVelocity);  // touching at once, every time
    bind();
    world.placeBall(kOpenFloor);
    world.setBallVelocity(kUpTable);

    const StepResult result = world.step(kGameStep);

    // Each of the 64 sub-steps ends in a contact at fraction 0 and adds a segment; the one extra
    // is the closing free segment, which has no length.
    ASSERT_EQ(result.segments.size(), 64u + 1u);
    const Segment& last = result.segments.back();
    EXPECT_EQ(last.from, last.to);  // the rest of the step's time is dropped
    for (const Segment& segment : result.segments) {
        EXPECT_TRUE(isFinite(segment.from));
        EXPECT_TRUE(isFinite(segment.to));
    }
    EXPECT_TRUE(isFinite(ball.position()));
}

}  // namespace
