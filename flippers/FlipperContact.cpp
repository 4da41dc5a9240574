// Sound flipper contact. The sweep test follows the arm's centre line, so a turn can
// end with the ball inside the bar (a ball lying on the bar, or beside the pivot where
// the sweep never reaches), and from inside, the bar's outward faces report nothing:
// the ball would fall through. So after every flipper turn, and after every piece of
// the ball's path near a flipper, a ball that sinks into the bar is moved out to its
// surface: on the side the arm moved towards, struck as a sweep hit there would have
// struck it; or, when the arm stood still, on the side of the bar the ball is on,
// bouncing off it as off any wall it moves into.

#include "physics/World.h"

void World::clearFlipperAfterTurn(FlipperMesh& flipper, float turned, const Vector3& axis, bool struck,
                                  StepResult& result) {
    const float radius = theBall->radius();
    const Vector3 from = theBall->position();
    if (turned == 0.0f || !flipper.overlaps(from, radius)) return;

    const float direction = turned > 0 ? 1.0f : -1.0f;
    const Vector3 out = direction * flipper.leadingSide(axis);
    const float into = approachSpeed(theBall->velocity(), out);
    theBall->setPosition(flipper.pushedOut(from, radius, out));
    if (!struck) {
        FlipperHit hit = flipper.hitAt(theBall->position(), radius);
        hit.angle *= direction;  // signed by the turn, as the flipper step signs a sweep hit
        strikeWithFlipper(flipper, hit);
    }
    const int piece = static_cast<int>(result.segments.size());
    result.segments.push_back({from, theBall->position(), flipper.index()});
    result.contacts.push_back({flipper.index(), piece, true, !struck, theBall->position(), out, into, 0.0f});
}

bool World::keepOutOfFlippers(Vector3& position, Vector3& velocity, float remaining, StepResult& result) {
    const bool left = keepOutOfFlipper(*leftFlipper, position, velocity, remaining, result);
    const bool right = keepOutOfFlipper(*rightFlipper, position, velocity, remaining, result);
    return left || right;
}

bool World::keepOutOfFlipper(FlipperMesh& flipper, Vector3& position, Vector3& velocity, float remaining,
                             StepResult& result) {
    const float radius = theBall->radius();
    if (!flipper.overlaps(position, radius)) return false;

    // Out across the arm, to the side of it the ball's centre is on.
    const Vector3 arm = flipper.tip() - flipper.pivot();
    Vector3 side = normalized(Vector3{-arm.z, 0.0f, arm.x});
    if (dot(position - flipper.pivot(), side) < 0) side = -side;
    const Vector3 from = position;
    position = flipper.pushedOut(from, radius, side);
    Contact met{flipper.index(), static_cast<int>(result.segments.size()), true, false, position, side,
                approachSpeed(velocity, side), 0.0f};
    if (dot(velocity, side) < 0) {
        velocity = flipper.respond(position, position + remaining * velocity, velocity, side, remaining, 0.0f, result);
        met.answered = true;
    }
    result.segments.push_back({from, position, flipper.index()});
    result.contacts.push_back(met);
    return true;
}
