/*
 * Turns a policy kind into the flipper keys for each step. The aiming player measures each arm's
 * rest direction and swing once, at construction, then predicts the ball's free flight and flips
 * when it would enter the swept sector. Each arm keeps its own countdowns between calls, so next
 * must be called exactly once per step. The generator belongs to the caller and must outlive the
 * policy.
 */
#include "tools/tablecheck/Policy.h"

#include <cmath>

#include "table/TableFrame.h"

namespace {

constexpr float kFullSwingDegrees = table_frame::kFlipperSwingDegrees;
constexpr std::uint32_t kToggleChance = 10;  // in 100 per step, a random key changes state
constexpr int kFlipSteps = 8;                // an aimed flip holds the key this long
constexpr int kRecoverSteps = 4;             // and then lets the flipper fall back first
constexpr int kLongestLead = 3;              // steps ahead the aiming player may look
constexpr float kSectorSlack = 0.15f;        // radians behind the resting arm still aimed at
constexpr float kPi = 3.14159265f;

float planeAngle(const Vector3& v) { return std::atan2(v.z, v.x); }

// a - b wrapped into (-pi, pi].
float angleBetween(float a, float b) {
    // Angles of 3.0 and -3.0 differ by 6.0, which wraps to about -0.28, the short way round.
    float d = a - b;
    while (d > kPi) d -= 2 * kPi;
    while (d <= -kPi) d += 2 * kPi;
    return d;
}

}  // namespace

const char* policyName(PolicyKind kind) {
    switch (kind) {
        case PolicyKind::none: return "none";
        case PolicyKind::random: return "random";
        case PolicyKind::aim: return "aim";
    }
    return "?";
}

std::optional<PolicyKind> policyNamed(const std::string& name) {
    // A new kind must be added to this list as well as to policyName, or its name will not be
    // found.
    for (PolicyKind kind : {PolicyKind::none, PolicyKind::random, PolicyKind::aim}) {
        if (name == policyName(kind)) return kind;
    }
    return std::nullopt;
}

Policy::Policy(PolicyKind policy, const Level& level, const Vector3& tableNormal, std::mt19937& randomSource)
    : kind(policy), random(&randomSource) {
    // The other kinds leave both aims without a flipper, which is fine because next consults the
    // aims for the aiming kind alone.
    if (kind != PolicyKind::aim) return;
    setUpAim(leftAim, *level.leftFlipper, tableNormal);
    // The right arm turns the opposite way, hence the negated axis; its sign carries over into
    // swing.
    setUpAim(rightAim, *level.rightFlipper, -tableNormal);
    // The remainder is 0 to 2, so the lead is 1 to 3 steps, fixed for this policy's lifetime.
    leadSteps = 1 + static_cast<int>((*random)() % kLongestLead);
}

void Policy::setUpAim(Aim& aim, const FlipperMesh& flipper, const Vector3& axis) {
    aim.flipper = &flipper;
    const Vector3 rest = flipper.tip() - flipper.pivot();
    const Vector3 up = flipper.rotatePoint(kFullSwingDegrees, axis, flipper.tip()) - flipper.pivot();
    aim.restAngle = planeAngle(rest);
    aim.swing = angleBetween(planeAngle(up), aim.restAngle);
}

// Will the ball, flying free, be inside the arm's sweep within the lead time?
bool Policy::willReach(const Aim& aim, const Ball& ball) const {
    const FlipperMesh& flipper = *aim.flipper;
    const float reach = length(flipper.tip() - flipper.pivot()) + ball.radius();
    for (int k = 1; k <= leadSteps; ++k) {
        const float t = static_cast<float>(k) * LiveTable::kStepSeconds;
        const Vector3 p =
            ball.position() + t * ball.velocity() + Vector3{0.0f, 0.0f, 0.5f * World::kGravity * t * t};
        const Vector3 d = p - flipper.pivot();
        if (std::hypot(d.x, d.z) > reach) continue;
        // Multiplying by the swing's sign makes "towards up" positive for both arms: with a swing
        // of -0.9, a ball at -0.5 from rest gives 0.5 and lies inside the sweep.
        const float turned = angleBetween(planeAngle(d), aim.restAngle) * (aim.swing > 0 ? 1.0f : -1.0f);
        if (turned > -kSectorSlack && turned < std::fabs(aim.swing)) return true;
    }
    return false;
}

bool Policy::aimedKey(Aim& aim, const Ball& ball) {
    if (aim.held > 0) {
        // The key is still held on the step that ends the flip; the next four calls return false
        // without looking at the ball.
        if (--aim.held == 0) aim.waiting = kRecoverSteps;
        return true;
    }
    if (aim.waiting > 0) {
        --aim.waiting;
        return false;
    }
    if (!willReach(aim, ball)) return false;
    aim.held = kFlipSteps;
    return true;
}

FlipperKeys Policy::next(const World& world) {
    switch (kind) {
        case PolicyKind::none: return {};
        case PolicyKind::random:
            // Both draws happen on every step, left first, so the keys toggle independently and a
            // key stays as it is until its next toggle.
            if ((*random)() % 100 < kToggleChance) held.left = !held.left;
            if ((*random)() % 100 < kToggleChance) held.right = !held.right;
            return held;
        case PolicyKind::aim: return {aimedKey(leftAim, world.ball()), aimedKey(rightAim, world.ball())};
    }
    return {};
}
