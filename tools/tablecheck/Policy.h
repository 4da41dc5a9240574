#pragma once
// How the checker's player works the flippers: not at all, at random, or by aiming
// (a flip when the ball is about to reach an arm).

#include <optional>
#include <random>
#include <string>

#include "game/LiveTable.h"
#include "physics/World.h"

enum class PolicyKind { none, random, aim };

const char* policyName(PolicyKind kind);
std::optional<PolicyKind> policyNamed(const std::string& name);

class Policy {
public:
    // The flippers must be at rest: the aiming player measures their sweep from there.
    Policy(PolicyKind kind, const Level& level, const Vector3& tableNormal, std::mt19937& random);

    // The keys to hold in the next step.
    FlipperKeys next(const World& world);

private:
    struct Aim {
        const FlipperMesh* flipper = nullptr;
        float restAngle = 0.0f;  ///< direction of the arm at rest in the table's plane, radians
        float swing = 0.0f;      ///< signed radians from rest to fully up
        int held = 0;            ///< steps of the current flip left
        int waiting = 0;         ///< steps before the next flip may start
    };
    void setUpAim(Aim& aim, const FlipperMesh& flipper, const Vector3& axis);
    bool willReach(const Aim& aim, const Ball& ball) const;
    bool aimedKey(Aim& aim, const Ball& ball);

    PolicyKind kind;
    std::mt19937* random;
    FlipperKeys held;
    Aim leftAim;
    Aim rightAim;
    int leadSteps = 2;  ///< how far ahead the aiming player looks
};
