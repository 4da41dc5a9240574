#pragma once
// Support for the step tests: a mesh that answers from a script, and a world bound to a
// table of such meshes plus both flippers (at rest, far from the ball) and the floor
// triangle that gives the table normal.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "physics/FixtureTable.h"
#include "physics/World.h"
#include "platform/DebugChannel.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

constexpr float kGameStep = 0.033333335f;  // s, one frame of the game

// What a scripted mesh was asked in one response.
struct RespondCall {
    int meshIndex;
    Vector3 position, target, velocity, normal;
    float remaining, fraction;
};

// The k-th ball query (radius > 0) answers `answers[k]` with the mesh's normal; after the
// script, no contact. Height rays (radius 0) never meet it. Without a reply it responds
// like a plain mesh.
class ScriptedMesh : public Mesh {
public:
    using Reply = std::function<Vector3(const Vector3& velocity)>;

    ScriptedMesh(TriangleList none, Material* material, std::string name, int index, std::vector<float> script,
                 const Vector3& normal, std::vector<RespondCall>* log, Reply reply)
        : Mesh(std::move(none), material, std::move(name), index),
          answers(std::move(script)), contactNormal(normal), calls(log), replyWith(std::move(reply)) {}

    CollisionInfo collide(const Vector3&, const Vector3&, float radius) const override {
        if (radius == 0.0f || queries >= answers.size()) return {};
        return {contactNormal, answers[queries++], -1};
    }

    Vector3 respond(const Vector3& position, const Vector3& target, const Vector3& velocity, const Vector3& normal,
                    float remaining, float fraction, StepResult& result) override {
        calls->push_back({index(), position, target, velocity, normal, remaining, fraction});
        if (replyWith) return replyWith(velocity);
        return Mesh::respond(position, target, velocity, normal, remaining, fraction, result);
    }

private:
    std::vector<float> answers;
    mutable size_t queries = 0;
    Vector3 contactNormal;
    std::vector<RespondCall>* calls;
    Reply replyWith;
};

inline Vector3 keepVelocity(const Vector3& velocity) { return velocity; }

inline void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline bool isFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class ScriptedTable : public testing::Test {
protected:
    static constexpr float kRadius = 0.21f;

    void SetUp() override { ensureGlContext(); }

    // Scripted meshes take indices 0, 1, ...; bind() adds the flippers and the floor.
    void addScripted(std::vector<float> answers, const Vector3& normal, ScriptedMesh::Reply reply = {}) {
        fixture::addMesh<ScriptedMesh>(level, TriangleList{}, "Scripted", std::move(answers), normal, &calls,
                                       std::move(reply));
    }

    void bind() {
        fixture::addLeftFlipper(level);
        fixture::addRightFlipper(level);
        fixture::addOrientation(level);
        world.bindLevel(level, "height.txt");
    }

    // Where the step stops a ball moving at W short of a contact at `fraction` of dt.
    static Vector3 backedOff(const Vector3& start, const Vector3& w, float fraction, float dt) {
        return start + (fraction * dt) * w - 0.001f * w;
    }

    // The mean velocity of a step of dt that starts at v (gravity along +z).
    static Vector3 meanVelocity(const Vector3& v, float dt) { return (v + (v + Vector3{0, 0, dt * 34.3f})) / 2.0f; }

    DebugCapture debug;  // "Loaded meshes." and any flipper lines
    ScopedTempDir folder;
    Level level;
    std::vector<RespondCall> calls;
    Ball ball{{10.3f, 0.0f, -2.5f}, {0.0f, 0.0f, 0.0f}, kRadius};
    World world{ball};
};
