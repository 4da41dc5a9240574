// The physics step: the flippers move and may strike the ball, gravity acts, then the
// ball travels in straight sub-steps, stopping just short of the earliest contact each
// time and letting the touched meshes answer with a new velocity. Cost per sub-step:
// one query per mesh plus one re-query per contact of the cluster; no allocation (the
// contact list and the result's segments reuse their room).

#include <cassert>
#include <cmath>
#include <iterator>

#include "collision/CollisionTolerances.h"
#include "physics/World.h"

namespace {

constexpr float kBackOff = 0.001f;                   // s: the ball stops 1 ms of travel short of a contact
constexpr float kPushOff = 0.001f;                   // units moved out along the mean contact normal
constexpr float kFlipperRatioFactor = 0.033333335f;  // 1/30 per unit of hit angle; fixed, not dt
// A contact at fraction 0 uses no time, so a ball wedged between meshes could loop
// forever; after this many sub-steps the rest of the step's time is dropped.
constexpr int kMaxSubSteps = 64;
// Pieces of path a step can record: one per flipper turn's push, one per sub-step's
// contact and two per sub-step's check of the flippers, and the last check and piece.
constexpr size_t kMostSegments = 2 + 3 * kMaxSubSteps + 3;

}  // namespace

StepResult& World::step(float dt) {
    // Contracts (checked in debug builds): a level with its flippers bound, and a step of
    // some finite time.
    assert(leftFlipper != nullptr && rightFlipper != nullptr);
    assert(std::isfinite(dt) && dt >= 0.0f);
    StepResult& result = lastStep;
    result.clear();
    result.segments.reserve(kMostSegments);  // once: then the room stays
    result.contacts.reserve(kMostSegments);
    result.startPosition = theBall->position();
    result.startVelocity = theBall->velocity();

    const FlipperHit leftHit = stepLeftFlipper();
    const FlipperHit rightHit = stepRightFlipper();
    if (leftHit.hit) strikeWithFlipper(*leftFlipper, leftHit);
    if (rightHit.hit) strikeWithFlipper(*rightFlipper, rightHit);
    clearFlipperAfterTurn(*leftFlipper, leftTurned, normalOfTable, leftHit.hit, result);
    clearFlipperAfterTurn(*rightFlipper, rightTurned, -normalOfTable, rightHit.hit, result);

    // Gravity over the step, applied as the mean of the velocities before and after.
    const Vector3 v0 = theBall->velocity();
    const Vector3 v1 = v0 + Vector3{0.0f, 0.0f, dt * World::kGravity};
    Vector3 velocity = (v0 + v1) / 2.0f;
    Vector3 position = theBall->position();
    Vector3 target = position + dt * velocity;

    float remaining = dt;
    capReached = false;
    for (int subStep = 0; remaining > 0; ++subStep) {
        if (resetRequested) {
            resetRequested = false;
            return result;
        }
        if (subStep == kMaxSubSteps) {
            capReached = true;
            target = position;
            break;
        }
        const float before = remaining;
        remaining = resolveContact(position, velocity, target, remaining, result);
        if (remaining > 0 && keepOutOfFlippers(position, velocity, before, result)) {
            target = position + before * velocity;
        }
    }
    if (resetRequested) {
        // The game has already placed the ball where it wants it.
        resetRequested = false;
        return result;
    }
    keepOutOfFlippers(target, velocity, remaining, result);
    theBall->setPosition(target);
    theBall->setVelocity(velocity);
    result.segments.push_back({position, target, -1});
    theBall->recordTravel(length(position - target));
    return result;
}

void World::strikeWithFlipper(const FlipperMesh& flipper, const FlipperHit& hit) {
    const Ball& ball = *theBall;
    theBall->setVelocity(flipper.strikeBall(ball.velocity(), ball.position(), hit.offset, ball.radius(),
                                            hit.angle * kFlipperRatioFactor));
}

// Fills `contacts` with the earliest cluster of contacts of a ball moving from start
// to target, oldest first, and sums their normals. Returns the fraction of the contact
// that opened the cluster (kNoContact for none); a NaN fraction never compares true.
float World::findContacts(const Vector3& start, const Vector3& target, Vector3& normalSum) {
    float tmin = kNoContact;
    for (int i = 0; i < static_cast<int>(meshTable.size()); ++i) {
        CollisionInfo c = meshTable[i]->collide(start, target, theBall->radius());
        c.meshIndex = i;
        if ((tmin == kNoContact && c.t < kNoContact) || c.t < tmin - kTieWindow) {
            contacts.clear();
            tmin = c.t;
            contacts.push_back(c);
            normalSum = c.normal;
        } else if (tmin - kTieWindow < c.t && c.t < tmin + kTieWindow && c.t != kNoContact) {
            contacts.push_back(c);
            normalSum += c.normal;
        }
    }
    return tmin;
}

// One sub-step: moves the ball to its earliest contact, backed off, lets the touched
// meshes respond (the newest member of the cluster first), pushes the ball out along
// the mean normal and records the piece of path. Returns the time left.
float World::resolveContact(Vector3& position, Vector3& velocity, Vector3& target, float remaining,
                            StepResult& result) {
    Vector3 normalSum;
    const float tmin = findContacts(position, target, normalSum);
    // No contact: the ball flies free to the target, and the step's time is used up.
    if (tmin == kNoContact) return 0.0f;
    assert(!contacts.empty());

    Segment segment{position, position, -1};
    position = position + (tmin * remaining) * velocity - kBackOff * velocity;
    target = position + remaining * velocity;

    const int piece = static_cast<int>(result.segments.size());  // the segment this sub-step adds
    for (auto c = contacts.rbegin(); c != contacts.rend(); ++c) {
        Mesh& mesh = *meshTable[c->meshIndex];
        // The piece ends on the contact that opened the cluster, the last one here.
        Contact met{c->meshIndex, piece, std::next(c) == contacts.rend(), false, position, c->normal,
                    approachSpeed(velocity, c->normal), tmin};
        // An earlier response of the cluster may already have turned the ball away.
        if (mesh.collide(position, target, theBall->radius()).t != kNoContact) {
            const size_t holesBefore = result.holes.size();
            velocity = mesh.respond(position, target, velocity, c->normal, remaining, tmin, result);
            target = position + remaining * velocity;
            met.answered = true;
            // The hole took the ball: its listener hears at once, inside the step.
            if (result.holes.size() != holesBefore && holeTaken) holeTaken();
        }
        result.contacts.push_back(met);
        segment.meshIndex = c->meshIndex;
    }

    // Opposite normals that cancel give no direction to push along.
    const Vector3 pushDirection = normalized(normalSum);
    if (pushDirection != Vector3{}) position = position + kPushOff * pushDirection;

    segment.to = position;
    result.segments.push_back(segment);
    return (1 - tmin) * remaining;
}
